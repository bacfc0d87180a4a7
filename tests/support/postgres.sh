# A PostgreSQL of the test's own, sourced by the end-to-end scripts that
# need one: initdb into a folder of its own, reached only by the unix socket
# in it, with a password that the clients take from their own PGPASSFILE.
# When the tests run as root the server runs as the postgres user, which
# owns the folder. pg_setup gives $pg_dir and $pg_url (which holds no
# password); pg_start and pg_stop start and stop it (the data kept);
# pg_teardown stops it and removes the folder, and belongs in e2e_cleanup.
# Debian's server of any version (the newest where there are several).
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
pg_bin=${pg_bin:-/usr/lib/postgresql/15/bin}

pg_available() { [ -x "$pg_bin/initdb" ] && [ -x "$pg_bin/pg_ctl" ]; }

pg_as() { # the server's own commands, as its user
  if [ "$(id -u)" -eq 0 ]; then /usr/sbin/runuser -u postgres -- "$@"; else "$@"; fi
}

pg_setup() {
  pg_dir=$(mktemp -d /tmp/khosob-pg.XXXXXX)
  chmod 755 "$pg_dir"
  printf 'district-secret\n' >"$pg_dir/pw"
  [ "$(id -u)" -eq 0 ] && chown -R postgres "$pg_dir"
  pg_as "$pg_bin/initdb" -D "$pg_dir/data" -U district --pwfile="$pg_dir/pw" \
    --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$pg_dir/initdb.log" 2>&1 ||
    { cat "$pg_dir/initdb.log" >&2; return 1; }
  rm -f "$pg_dir/pw"
  # The clients' password file, as a district's teacher keeps it.
  export PGPASSFILE=$work/pgpass
  printf '%s:5432:*:district:district-secret\n' "$pg_dir" >"$PGPASSFILE"
  chmod 600 "$PGPASSFILE"
  pg_url="postgresql://district@/district?host=$pg_dir"
  pg_start || return 1
  psql "postgresql://district@/postgres?host=$pg_dir" -qAt \
    -c "CREATE DATABASE district" >/dev/null
}

pg_start() {
  pg_as "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w -t 30 \
    -o "-c listen_addresses='' -c unix_socket_directories=$pg_dir -c fsync=off" start >/dev/null
}

pg_stop() {
  pg_as "$pg_bin/pg_ctl" -D "$pg_dir/data" -m fast -w -t 30 stop >/dev/null 2>&1 || true
}

pg_sql() { # pg_sql SQL: the answer, fields by |
  psql "$pg_url" -qAt -c "$1"
}

pg_teardown() {
  [ -n "${pg_dir:-}" ] || return 0
  pg_as "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}
