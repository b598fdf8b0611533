#!/usr/bin/env bash
# Starts a throw-away PostgreSQL server in a temporary folder on a free
# loopback port, runs the given command with TEST_DATABASE_URL pointing at it,
# and always stops the server and removes the folder afterwards.
# initdb and postgres refuse to run as root, so as root they run as the
# postgres user.
set -uo pipefail

pg_bin=""
for candidate in /usr/lib/postgresql/15/bin $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -rV); do
  if [ -x "$candidate/initdb" ]; then pg_bin=$candidate; break; fi
done
if [ -z "$pg_bin" ]; then
  echo "with_postgres: no PostgreSQL server found (Debian package postgresql)" >&2
  exit 1
fi

as_db_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# As root the folder must be one the postgres user can reach.
if [ "$(id -u)" -eq 0 ]; then base=/tmp; else base=${TMPDIR:-/tmp}; fi
work=$(mktemp -d "$base/backend-pg.XXXXXX")
[ "$(id -u)" -eq 0 ] && chown postgres: "$work"

cleanup() {
  if [ -f "$work/data/postmaster.pid" ]; then
    as_db_owner "$pg_bin/pg_ctl" -D "$work/data" -m immediate -w -t 20 stop >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! as_db_owner "$pg_bin/initdb" -D "$work/data" -A trust -U postgres -E UTF8 --no-sync >"$work/initdb.log" 2>&1; then
  cat "$work/initdb.log" >&2
  exit 1
fi

free_port() {
  node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });'
}

started=0
for attempt in 1 2 3; do
  port=$(free_port)
  if as_db_owner "$pg_bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $work -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
      start >/dev/null; then
    started=1
    break
  fi
done
if [ "$started" -ne 1 ]; then
  echo "with_postgres: PostgreSQL did not start" >&2
  cat "$work/server.log" >&2
  exit 1
fi

# A test that needs the database to go away and come back runs this.
restart=$work/restart.sh
{
  echo '#!/usr/bin/env bash'
  if [ "$(id -u)" -eq 0 ]; then printf 'exec runuser -u postgres -- '; else printf 'exec '; fi
  printf '%q -D %q -l %q -m fast -w -t 30 restart\n' "$pg_bin/pg_ctl" "$work/data" "$work/server.log"
} >"$restart"
chmod 755 "$restart"

TEST_DATABASE_URL="postgres://postgres@127.0.0.1:$port/postgres" TEST_POSTGRES_RESTART="$restart" "$@"
