"""The vectorised calls on a Dask cluster with worker processes: a pickled
calendar on every worker, the answers equal to those in this process."""

import os

import numpy as np
import pytest

import shunshu

distributed = pytest.importorskip("distributed")
da = pytest.importorskip("dask.array")

N = 1_200_000
CHUNK = 150_000  # eight partitions


def on_a_worker(function):
    """function, checking that it runs in a worker process, not in this one."""
    def run(*blocks):
        distributed.get_worker()  # raises outside a worker
        assert os.getpid() != PARENT
        return function(*blocks)
    return run


PARENT = os.getpid()


def test_a_cluster_of_worker_processes_gives_the_same_answers():
    rng = np.random.default_rng(5)
    days = rng.integers(np.datetime64("1950-01-01").astype(np.int64),
                        np.datetime64("2150-01-01").astype(np.int64), N).view("datetime64[D]")
    offsets = rng.integers(-300, 300, N)
    calendar = shunshu.BusinessCalendar(banks=True, closed=[("2026-08-10", "2026-08-14")])
    with distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True,
                                  dashboard_address=None, silence_logs=40) as cluster, \
            distributed.Client(cluster):
        remote_days = da.from_array(days, chunks=CHUNK)
        remote_offsets = da.from_array(offsets, chunks=CHUNK)
        assert remote_days.npartitions == 8
        # The calendar goes into the task graph: each task unpickles it on its worker.
        jobs = {
            "is_holiday": da.map_blocks(on_a_worker(shunshu.is_holiday), remote_days,
                                        dtype=bool),
            "holiday_name": da.map_blocks(
                on_a_worker(lambda d: shunshu.holiday_name(d, lang="en")), remote_days,
                dtype=object),
            "is_business_day": da.map_blocks(on_a_worker(calendar.is_business_day),
                                             remote_days, dtype=bool),
            "advance": da.map_blocks(on_a_worker(calendar.advance), remote_days,
                                     remote_offsets, dtype="datetime64[D]"),
            "business_days_between": da.map_blocks(
                on_a_worker(lambda d, o: calendar.business_days_between(d, d + o)),
                remote_days, remote_offsets, dtype=np.int64),
        }
        got = dict(zip(jobs, da.compute(*jobs.values())))
    expected = {
        "is_holiday": shunshu.is_holiday(days),
        "holiday_name": shunshu.holiday_name(days, lang="en"),
        "is_business_day": calendar.is_business_day(days),
        "advance": calendar.advance(days, offsets),
        "business_days_between": calendar.business_days_between(days, days + offsets),
    }
    for name, answer in expected.items():
        np.testing.assert_array_equal(got[name], answer, err_msg=name)
    assert expected["is_holiday"].sum() > 10_000
