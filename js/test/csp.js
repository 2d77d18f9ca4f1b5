// The page's script: a file, as script-src 'self' allows.
const result = document.getElementById("result");
try {
  const { holidayName } = await import("../index.js");
  result.textContent = holidayName("2027-01-01");
} catch (e) {
  result.textContent = `${e.name}: ${e.message}`;
}
