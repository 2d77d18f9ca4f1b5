<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>TApplication</name>
    <message>
        <source>Unknown exception</source>
        <translation>不明な例外</translation>
    </message>
</context>
<context>
    <name>TEquinoxChart</name>
    <message>
        <source>Vernal Equinox Day: the March equinox in JST, 1949–2150</source>
        <translation>春分の日: 3月の春分の瞬間 (JST)、1949–2150年</translation>
    </message>
    <message>
        <source>Autumnal Equinox Day: the September equinox in JST, 1949–2150</source>
        <translation>秋分の日: 9月の秋分の瞬間 (JST)、1949–2150年</translation>
    </message>
    <message>
        <source>both formula sets give the same day</source>
        <translation>両方の式で同じ日</translation>
    </message>
    <message>
        <source>the sets disagree: the label names the right one</source>
        <translation>式が食い違う年: ラベルは正しい方の式</translation>
    </message>
    <message>
        <source>close call: the day is uncertain</source>
        <translation>際どい年: 日付が確定しない</translation>
    </message>
    <message>
        <source>00:00 JST: the line that decides the day</source>
        <translation>00:00 JST: 日付を分ける線</translation>
    </message>
    <message>
        <source>year</source>
        <translation>年</translation>
    </message>
    <message>
        <source>equinox instant, day and time in JST</source>
        <translation>分点の瞬間 (JSTの日と時刻)</translation>
    </message>
</context>
<context>
    <name>TEquinoxChartWindow</name>
    <message>
        <source>Chart: Vernal Equinox Day</source>
        <translation>グラフ: 春分の日</translation>
    </message>
    <message>
        <source>Chart: Autumnal Equinox Day</source>
        <translation>グラフ: 秋分の日</translation>
    </message>
</context>
<context>
    <name>TEquinoxTexts</name>
    <message>
        <source>±%1 min</source>
        <translation>±%1分</translation>
    </message>
    <message>
        <source>Astronomical vernal equinox: %1 %2 JST (%3).</source>
        <translation>天文計算による春分: %1 %2 JST (%3)。</translation>
    </message>
    <message>
        <source>Astronomical autumnal equinox: %1 %2 JST (%3).</source>
        <translation>天文計算による秋分: %1 %2 JST (%3)。</translation>
    </message>
    <message>
        <source>Both formula sets give this day.</source>
        <translation>両方の式がこの日になります。</translation>
    </message>
    <message>
        <source>Only the previous formulas give this day.</source>
        <translation>以前の式だけがこの日になります。</translation>
    </message>
    <message>
        <source>Only the new formulas give this day.</source>
        <translation>新しい式だけがこの日になります。</translation>
    </message>
    <message>
        <source>Neither formula set gives this day.</source>
        <translation>どちらの式もこの日になりません。</translation>
    </message>
    <message>
        <source>The instant is within %1 minutes of midnight JST, so the day is uncertain under this model.</source>
        <translation>瞬間が日本時間の0時から%1分以内のため、このモデルでは日付が確定しません。</translation>
    </message>
    <message>
        <source>Previous formulas: %1. New formulas: %2.</source>
        <translation>以前の式: %1、新しい式: %2</translation>
    </message>
    <message>
        <source>Year %1</source>
        <translation>%1年</translation>
    </message>
    <message>
        <source>Mar %1</source>
        <translation>%1日</translation>
    </message>
    <message>
        <source>Sep %1</source>
        <translation>%1日</translation>
    </message>
    <message>
        <source>both</source>
        <translation>両方の式</translation>
    </message>
    <message>
        <source>previous</source>
        <translation>以前の式</translation>
    </message>
    <message>
        <source>new</source>
        <translation>新しい式</translation>
    </message>
    <message>
        <source>neither</source>
        <translation>どちらでもない</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>グラフ</translation>
    </message>
</context>
</TS>
