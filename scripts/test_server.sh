#!/usr/bin/env bash
# A private PostgreSQL server for the test suite: a new cluster in a temporary
# directory, listening on the loopback only, with a role of its own.
#   scripts/test_server.sh start STATE   starts one; STATE gets its URL (no
#                                        database) on the first line, its directory on the second
#   scripts/test_server.sh stop STATE    stops it and removes its directory and STATE
# ctest runs both around the tests that need the server.
# Run as root, the cluster belongs to an unprivileged account (the server
# refuses to run as root): the postgres account of Debian's packages, else nobody.
set -euo pipefail
action=${1:?start or stop}
state=${2:?state file}
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "test_server: no PostgreSQL server is installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  id "$owner" >/dev/null 2>&1 || owner=nobody
  as_owner=(runuser -u "$owner" --)
fi

case "$action" in
start)
  if [ -f "$state" ]; then "$0" stop "$state"; fi
  dir=$(mktemp -d "${TMPDIR:-/tmp}/quorimet-pg.XXXXXX")
  chmod 700 "$dir"
  [ ${#as_owner[@]} -gt 0 ] && chown "$owner" "$dir"
  # A free port on the loopback, picked by the kernel.
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U quorimet_test --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
    cat "$dir/initdb.log" >&2
    exit 1
  }
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || {
    cat "$dir/server.log" >&2
    exit 1
  }
  mkdir -p "$(dirname "$state")"
  printf 'postgresql://quorimet_test@127.0.0.1:%s\n%s\n' "$port" "$dir" >"$state"
  echo "test server: postgresql://quorimet_test@127.0.0.1:$port (cluster in $dir)"
  ;;
stop)
  [ -f "$state" ] || exit 0
  dir=$(sed -n 2p "$state")
  if [ -n "$dir" ] && [ -d "$dir/data" ]; then
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  case "$dir" in */quorimet-pg.*) rm -rf "$dir" ;; esac
  rm -f "$state"
  ;;
*)
  echo "test_server: unknown action $action" >&2
  exit 2
  ;;
esac
