#!/usr/bin/env bash
# Starts the standalone app on a virtual display and passes once its "Plim" window is mapped.
set -u
app="$1"
if [ -z "${PLIM_SMOKE_INNER:-}" ]; then
  PLIM_SMOKE_INNER=1 exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$app"
fi
"$app" >/dev/null 2>&1 &
pid=$!
status=1
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Plim"'; then
    status=0
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ $status -eq 0 ] && echo "standalone window shown" || echo "standalone window did not appear"
exit $status
