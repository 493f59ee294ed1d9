#!/usr/bin/env bash
# Load through nginx, one node against two, on one PostgreSQL database, all on loopback:
# a throwaway cluster (initdb/pg_ctl in a temporary folder), one or two tidewander-server
# nodes sharing the cluster and one signing key, and nginx from a temporary prefix with a
# copy of server/deploy/nginx.conf naming them. wrk (64 connections) runs GET /user, the
# signed-address request and the signed media file it names, also straight at one node as the
# baseline. Prints req/s, p50/p99, errors, and the processor time each part used.
#
#   server/deploy/measure-nodes.sh             # builds build/app first when needed
#   DURATION=30s CONNECTIONS=64 server/deploy/measure-nodes.sh
#
# The server, nginx and PostgreSQL run as an unprivileged user: the caller, or "nobody" /
# "postgres" when run as root.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
duration="${DURATION:-10s}"
connections="${CONNECTIONS:-64}"
wrk_threads="${WRK_THREADS:-4}"
server="${TW_SERVER:-$root/build/app/server/tidewander-server}"
[[ -x "$server" ]] || (cd "$root" && ./tw build >/dev/null)

pg_bin="$(dirname "$(readlink -f "$(command -v initdb || echo /usr/lib/postgresql/15/bin/initdb)")")"
for program in "$pg_bin/initdb" "$pg_bin/pg_ctl" nginx wrk curl python3; do
  command -v "$program" >/dev/null || { echo "missing: $program (./tw installs scripts/packages.txt)"; exit 1; }
done

work="$(mktemp -d /tmp/tw-nodes-XXXXXX)"
chmod 755 "$work"
node_pids=()
nginx_prefix=""
cleanup() {
  set +e
  [[ -n "$nginx_prefix" && -f "$nginx_prefix/nginx.pid" ]] && kill "$(cat "$nginx_prefix/nginx.pid")"
  for pid in "${node_pids[@]}"; do kill "$pid"; wait "$pid"; done 2>/dev/null
  [[ -f "$work/pg/postmaster.pid" ]] && as_db "$pg_bin/pg_ctl" -D "$work/pg" -m fast stop >/dev/null
  sleep 0.5
  rm -rf "$work"
}
trap cleanup EXIT

# Unprivileged users for the services when run as root (PostgreSQL refuses root).
as_service() {
  if [[ "$(id -u)" -eq 0 ]]; then setpriv --reuid=nobody --regid=nogroup --init-groups -- "$@"; else "$@"; fi
}
as_db() {
  if [[ "$(id -u)" -eq 0 ]]; then setpriv --reuid=postgres --regid=postgres --init-groups -- "$@"; else "$@"; fi
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# Processor seconds (user + system) used so far by the processes given and their children.
cpu_seconds() {
  python3 - "$@" <<'EOF'
import os, sys
roots = {int(p) for p in sys.argv[1:]}
stats = {}
for entry in os.listdir('/proc'):
    if entry.isdigit():
        try:
            text = open(f'/proc/{entry}/stat').read()
        except OSError:
            continue
        fields = text[text.rfind(')') + 2:].split()
        stats[int(entry)] = (int(fields[1]), int(fields[11]) + int(fields[12]))
members, grew = set(roots), True
while grew:
    grew = False
    for pid, (parent, _) in stats.items():
        if parent in members and pid not in members:
            members.add(pid); grew = True
print(sum(stats[p][1] for p in members if p in stats) / os.sysconf('SC_CLK_TCK'))
EOF
}

# Processor ticks and nanoseconds spent waiting for a processor, of every thread of the
# processes given, as "tid=ticks:wait ..."; two of these give the busiest thread's share of a
# core (a node frames every request on one thread) and how long runnable threads queued.
thread_ticks() {
  local pid task
  for pid in "$@"; do
    for task in /proc/"$pid"/task/* $(for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do echo /proc/"$child"/task/*; done); do
      [[ -r "$task/stat" ]] || continue
      echo -n "${task##*/}=$(sed 's/.*) //' "$task/stat" | awk '{print $12 + $13}'):$(cut -d' ' -f2 "$task/schedstat") "
    done
  done
}

# The database: a throwaway cluster on a free loopback port.
pg_port="$(free_port)"
mkdir -p "$work/pg" "$work/pgsocket"
chown "$( [[ "$(id -u)" -eq 0 ]] && echo postgres || id -un)" "$work/pg" "$work/pgsocket"
as_db "$pg_bin/initdb" -D "$work/pg" -U tidewander --auth=trust >/dev/null
as_db "$pg_bin/pg_ctl" -D "$work/pg" -l "$work/pgsocket/log" -w \
  -o "-h 127.0.0.1 -p $pg_port -k $work/pgsocket -c max_connections=200" start >/dev/null
as_db "$pg_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U tidewander tidewander
database="postgresql://tidewander@127.0.0.1:$pg_port/tidewander"
pg_pid="$(head -1 "$work/pg/postmaster.pid")"

# The nodes share the signing key and the media folder. Behind nginx every connection comes
# from the balancer, so its per-address cap is raised above nginx's connection count.
mkdir -p "$work/shared/media"
head -c 32 /dev/urandom >"$work/shared/signing.key"
head -c 1024 /dev/zero | tr '\0' 'x' >"$work/shared/media/floor.bin"
cat >"$work/shared/node.json" <<EOF
{"connectionsPerAddress": 2000, "maxConnections": 4000, "passwordOpsLimit": 1, "passwordMemLimit": 8192}
EOF
chmod 600 "$work/shared/signing.key"
[[ "$(id -u)" -eq 0 ]] && chown -R nobody "$work/shared"

started_port=0
start_node() { # start_node <number> [--seed]; sets started_port
  local number="$1" port
  port="$(free_port)"
  mkdir -p "$work/node$number"
  [[ "$(id -u)" -eq 0 ]] && chown nobody "$work/node$number"
  as_service "$server" --config "$work/shared/node.json" --port "$port" --data "$work/node$number" \
    --database "$database" --signing-key "$work/shared/signing.key" --media "$work/shared/media" \
    --trusted-proxy 127.0.0.1 "${@:2}" >"$work/node$number.log" 2>&1 &
  node_pids+=("$!")
  for _ in $(seq 600); do
    grep -q "listening on" "$work/node$number.log" && break
    kill -0 "$!" 2>/dev/null || { cat "$work/node$number.log" >&2; exit 1; }
    sleep 0.1
  done
  started_port="$port"
}

start_node 1 --seed
node1_port="$started_port"
for _ in $(seq 1200); do grep -q "sample media ready" "$work/node1.log" && break; sleep 0.1; done
start_node 2
node2_port="$started_port"

agent=(-H 'X-Vantorel-Agent: marivelle' -H 'X-Vantorel-Version: 1.0.0')
token="$(curl -s "${agent[@]}" -d '{"username":"demo@tidewander.invalid","password":"tidewander-demo"}' \
  "http://127.0.0.1:$node1_port/auth/login" | python3 -c 'import json,sys; print(json.load(sys.stdin)["token"])')"
key=(-H "X-Vantorel-Key: $token")

# nginx from a temporary prefix: the shipped configuration with the nodes, ports and folders
# of this run.
start_nginx() { # start_nginx <node port>...; sets started_port
  local port upstream=""
  port="$(free_port)"
  nginx_prefix="$work/nginx-$#"
  mkdir -p "$nginx_prefix/logs"
  for node in "$@"; do upstream+="        server 127.0.0.1:$node;\n"; done
  sed -e "/^\s*server 127.0.0.1:875[0-9];/d" \
      -e "s|keepalive 64;|${upstream}        keepalive 64;|" \
      -e "s|listen 8750;|listen 127.0.0.1:$port;|" \
      -e "s|^http {|pid $nginx_prefix/nginx.pid;\nerror_log $nginx_prefix/logs/error.log;\nhttp {\n    access_log off;\n    client_body_temp_path $nginx_prefix/body;\n    proxy_temp_path $nginx_prefix/proxy;\n    fastcgi_temp_path $nginx_prefix/fastcgi;\n    uwsgi_temp_path $nginx_prefix/uwsgi;\n    scgi_temp_path $nginx_prefix/scgi;|" \
      "$root/server/deploy/nginx.conf" >"$nginx_prefix/nginx.conf"
  [[ "$(id -u)" -eq 0 ]] && chown -R nobody "$nginx_prefix"
  as_service nginx -p "$nginx_prefix" -e "$nginx_prefix/logs/error.log" -c "$nginx_prefix/nginx.conf"
  for _ in $(seq 100); do [[ -s "$nginx_prefix/nginx.pid" ]] && break; sleep 0.1; done
  started_port="$port"
}
stop_nginx() {
  kill "$(cat "$nginx_prefix/nginx.pid")"
  for _ in $(seq 100); do [[ -f "$nginx_prefix/nginx.pid" ]] || break; sleep 0.1; done
  nginx_prefix=""
}

signed_address() { # signed_address <base>: the signed media address for floor.bin
  curl -s "${agent[@]}" "${key[@]}" "$1/cdn/mobile-content/floor.bin?expiry=3600" |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["url"])'
}

run_case() { # run_case <label> <path label> <url> [headers...]
  local label="$1" what="$2" url="$3"; shift 3
  local before_nodes before_db before_nginx=0 after_nginx=0 output load
  load="$(cut -d' ' -f1 /proc/loadavg)"
  before_nodes="$(cpu_seconds "${node_pids[@]}")"
  before_db="$(cpu_seconds "$pg_pid")"
  [[ -n "$nginx_prefix" ]] && before_nginx="$(cpu_seconds "$(cat "$nginx_prefix/nginx.pid")")"
  local threads_before
  threads_before="$(thread_ticks "${node_pids[@]}")"
  local TIMEFORMAT="%U %S"
  output="$( { time wrk -t"$wrk_threads" -c"$connections" -d"$duration" --latency "$@" "$url" 2>&1; } 2>&1)"
  [[ -n "$nginx_prefix" ]] && after_nginx="$(cpu_seconds "$(cat "$nginx_prefix/nginx.pid")")"
  WRK_OUTPUT="$output" THREADS_BEFORE="$threads_before" THREADS_AFTER="$(thread_ticks "${node_pids[@]}")" \
    python3 - "$label" "$what" "$duration" "$load" "$before_nodes" "$(cpu_seconds "${node_pids[@]}")" \
    "$before_db" "$(cpu_seconds "$pg_pid")" "$before_nginx" "$after_nginx" <<'EOF'
import os, re, sys
label, what, duration, load = sys.argv[1:5]
nodes0, nodes1, db0, db1, nginx0, nginx1 = map(float, sys.argv[5:11])
out = os.environ['WRK_OUTPUT']
seconds = float(re.sub(r'[a-z]+$', '', duration)) * {'s': 1, 'm': 60}[duration[-1]]
def ms(value, unit): return float(value) * {'us': 0.001, 'ms': 1, 's': 1000}[unit]
rate = float(re.search(r'Requests/sec:\s+([0-9.]+)', out).group(1))
pct = {m[0]: ms(m[1], m[2]) for m in re.findall(r'\s(50|99)%\s+([0-9.]+)(us|ms|s)\b', out)}
errors = sum(int(n) for n in re.findall(r'Non-2xx or 3xx responses:\s+([0-9]+)', out))
sock = re.search(r'Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)', out)
if sock: errors += sum(int(n) for n in sock.groups())
user, system = map(float, out.strip().splitlines()[-1].split())
cores = lambda a, b: (b - a) / seconds
def threads(text):
    return {k: tuple(map(int, v.split(':'))) for k, v in (item.split('=') for item in text.split())}
before, after = threads(os.environ['THREADS_BEFORE']), threads(os.environ['THREADS_AFTER'])
busiest = max((a[0] - before.get(t, (0, 0))[0] for t, a in after.items()), default=0) / os.sysconf('SC_CLK_TCK') / seconds
queued = sum(a[1] - before.get(t, (0, 0))[1] for t, a in after.items()) / 1e9 / seconds
print(f'{label:<20} {what:<14} {rate:8.0f} {pct["50"]:7.2f} {pct["99"]:7.2f} {errors:6d} '
      f'{cores(nodes0, nodes1):7.2f} {cores(db0, db1):7.2f} {cores(nginx0, nginx1):7.2f} '
      f'{(user + system) / seconds:7.2f} {busiest:7.2f} {queued:7.2f} {load:>6}')
EOF
}

run_all() { # run_all <label> <base>
  local label="$1" base="$2" media
  media="$(signed_address "$base")"
  run_case "$label" "GET /user" "$base/user" "${agent[@]}" "${key[@]}"
  run_case "$label" "signed address" "$base/cdn/mobile-content/floor.bin?expiry=600" "${agent[@]}" "${key[@]}"
  run_case "$label" "media file" "$base/${media#http://*/}"
}

echo "# $(nproc) cores; wrk $connections connections, $wrk_threads threads, $duration per case"
echo "# processor use in cores: the nodes, PostgreSQL, nginx, wrk, the busiest node thread;"
echo "# queued: node threads ready to run but waiting for a processor, in threads on average;"
echo "# load: the machine's one-minute load average as the case started"
printf '%-20s %-14s %8s %7s %7s %6s %7s %7s %7s %7s %7s %7s %6s\n' case path req/s p50_ms p99_ms errors \
  nodes db nginx wrk thread queued load
run_all "node, no nginx" "http://127.0.0.1:$node1_port"
start_nginx "$node1_port"
run_all "nginx, one node" "http://127.0.0.1:$started_port"
stop_nginx
start_nginx "$node1_port" "$node2_port"
run_all "nginx, two nodes" "http://127.0.0.1:$started_port"
stop_nginx
