// Text the databases can store alike: no NUL character (PostgreSQL cannot
// hold one in a text value, SQLite would) and no lone UTF-16 surrogate
// (which would silently become U+FFFD on the way into the database).
const MAX_DEPTH = 32;

function badText(value) {
  return value.includes('\u0000') || !value.isWellFormed();
}

// True when some string (value or key) anywhere in the parsed value is not
// well formed.
export function holdsBadText(value, depth = 0) {
  if (typeof value === 'string') return badText(value);
  if (value === null || typeof value !== 'object' || depth > MAX_DEPTH) return false;
  if (Array.isArray(value)) return value.some((item) => holdsBadText(item, depth + 1));
  return Object.entries(value).some(([key, item]) => badText(key) || holdsBadText(item, depth + 1));
}
