// A month of Japan's holidays, from the shunshu package. The state lives in
// the address: ?month=YYYY-MM&lang=en&banks=1.
import { BusinessCalendar, dayNumber, fromDayNumber, holidays, japanDate } from "shunshu";

const text = {
  ja: {
    weekdays: ["日", "月", "火", "水", "木", "金", "土"], banks: "銀行の休業日", bank: "銀行休業日",
    title: (y, m) => `${y}年${m}月`, provisional: "* 春分・秋分の日の発表前の予測です。",
    none: "この月に祝日はありません。", legend: { holiday: "祝日・休日", closed: "銀行の休業日", today: "今日（日本時間）" },
  },
  en: {
    weekdays: ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"], banks: "Bank calendar", bank: "Bank holiday",
    title: (y, m) => new Date(Date.UTC(y, m - 1, 1)).toLocaleString("en", { month: "long", year: "numeric", timeZone: "UTC" }),
    provisional: "* A prediction: the equinox day is not yet announced.",
    none: "No holidays this month.", legend: { holiday: "Holiday", closed: "Banks closed", today: "Today (in Japan)" },
  },
};
const banks = new BusinessCalendar({ banks: true });
const $ = (id) => document.getElementById(id);

function state() {
  const params = new URLSearchParams(location.search);
  const month = /^\d{4}-\d{2}$/.test(params.get("month") ?? "") ? params.get("month") : japanDate().slice(0, 7);
  return { year: +month.slice(0, 4), month: +month.slice(5, 7), lang: params.get("lang") === "en" ? "en" : "ja", banks: params.get("banks") === "1" };
}

function go(change) {
  const s = { ...state(), ...change };
  if (s.month === 0) { s.month = 12; s.year -= 1; }
  if (s.month === 13) { s.month = 1; s.year += 1; }
  const params = new URLSearchParams({ month: `${s.year}-${String(s.month).padStart(2, "0")}` });
  if (s.lang === "en") params.set("lang", "en");
  if (s.banks) params.set("banks", "1");
  // Each step is a page of the history, which the Back button goes back through.
  history.pushState(null, "", `?${params}`);
  addEventListener("popstate", render);
render();
}

function render() {
  const { year, month, lang, banks: showBanks } = state();
  const t = text[lang];
  document.documentElement.lang = lang;
  $("title").textContent = t.title(year, month);
  $("banks-label").textContent = t.banks;
  $("banks").checked = showBanks;
  $("english").checked = lang === "en";
  $("weekdays").replaceChildren(...t.weekdays.map((w, i) => {
    const th = document.createElement("th");
    th.textContent = w;
    th.className = i === 0 ? "sun" : i === 6 ? "sat" : "";
    return th;
  }));

  const first = dayNumber({ year, month, day: 1 });
  const end = dayNumber(month === 12 ? { year: year + 1, month: 1, day: 1 } : { year, month: month + 1, day: 1 });
  const byDate = new Map(holidays(fromDayNumber(first), fromDayNumber(end - 1)).map((h) => [h.date, h]));
  const today = japanDate();
  // 1970-01-01 was a Thursday: weekday 4.
  const start = first - ((first % 7 + 7 + 4) % 7);
  const rows = [];
  for (let week = start; week < end; week += 7) {
    const tr = document.createElement("tr");
    for (let day = week; day < week + 7; ++day) {
      const td = document.createElement("td");
      const date = fromDayNumber(day);
      const weekday = (day % 7 + 7 + 4) % 7;
      const number = document.createElement("span");
      number.className = "number";
      number.textContent = String(+date.slice(8));
      td.append(number);
      if (day < first || day >= end) {
        td.className = "other";
      } else {
        td.dataset.date = date;
        if (date === today) {
          td.classList.add("today");
          td.setAttribute("aria-current", "date");
        }
        td.classList.toggle("weekend", weekday === 0 || weekday === 6);
        td.classList.toggle("sat", weekday === 6);
        const h = byDate.get(date);
        if (h) {
          td.classList.add("holiday");
          td.classList.toggle("provisional", h.provisional);
          td.dataset.holiday = lang === "en" ? h.englishName : h.name;
          const name = document.createElement("span");
          name.className = "name";
          name.textContent = td.dataset.holiday;
          td.append(name);
        }
        if (showBanks && !banks.isBusinessDay(date)) {
          td.classList.add("closed");
          if (!h && weekday !== 0 && weekday !== 6) {
            const bank = document.createElement("span");
            bank.className = "bank";
            bank.textContent = t.bank;
            td.append(bank);
          }
        }
      }
      tr.append(td);
    }
    rows.push(tr);
  }
  $("days").replaceChildren(...rows);
  const items = [...byDate.values()].map((h) => {
    const li = document.createElement("li");
    li.textContent = `${h.date} ${lang === "en" ? h.englishName : h.name}${h.provisional ? " *" : ""}`;
    return li;
  });
  if (items.length === 0) {
    const li = document.createElement("li");
    li.className = "none";
    li.textContent = t.none;
    items.push(li);
  }
  $("list").replaceChildren(...items);
  $("legend").replaceChildren(...["holiday", ...(showBanks ? ["closed"] : []), "today"].map((key) => {
    const li = document.createElement("li");
    const swatch = document.createElement("span");
    swatch.className = `swatch ${key}`;
    li.append(swatch, t.legend[key]);
    return li;
  }));
  $("note").textContent = [...byDate.values()].some((h) => h.provisional) ? t.provisional : "";
  document.body.dataset.ready = `${year}-${month}`;
}

$("previous").addEventListener("click", () => go({ month: state().month - 1 }));
$("next").addEventListener("click", () => go({ month: state().month + 1 }));
$("banks").addEventListener("change", (e) => go({ banks: e.target.checked }));
$("english").addEventListener("change", (e) => go({ lang: e.target.checked ? "en" : "ja" }));
addEventListener("popstate", render);
render();
