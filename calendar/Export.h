// SHUNSHU_CALENDAR_EXPORT marks the calendar's public interface: every
// function, and every class with functions or a vtable defined in the
// library, declared in a public header. The shared library exports what it
// marks and nothing else; a plain struct whose members are all inline, an
// enum or an inline function needs no mark.
//
//   SHUNSHU_CALENDAR_EXPORT std::string FormatIsoDate(std::chrono::year_month_day Date);
//   class SHUNSHU_CALENDAR_EXPORT TBusinessCalendar { ... };
//
// Programs that link the static archive get SHUNSHU_CALENDAR_STATIC from its
// CMake target (Shunshu::calendar_static); on Windows they need it, since the
// mark then means a DLL's import.
#pragma once

#if defined(SHUNSHU_CALENDAR_STATIC)
#define SHUNSHU_CALENDAR_EXPORT
#elif defined(_WIN32) || defined(__CYGWIN__)
#if defined(SHUNSHU_CALENDAR_BUILDING)
#define SHUNSHU_CALENDAR_EXPORT __declspec(dllexport)
#else
#define SHUNSHU_CALENDAR_EXPORT __declspec(dllimport)
#endif
#else
#define SHUNSHU_CALENDAR_EXPORT __attribute__((visibility("default")))
#endif
