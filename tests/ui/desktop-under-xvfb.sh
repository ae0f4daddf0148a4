#!/usr/bin/env bash
# The real program on a real (virtual) X display: started on a fresh demo installation it
# offers the configuration, reaches its interactive main window, and closes cleanly through
# "Выход" (Alt+X), writing its state back. Skipped (77) without xvfb-run or xdotool.
#   desktop-under-xvfb.sh ZORVEX ZORVEX-CLI SOURCE_DIR
set -euo pipefail
zorvex=$1 cli=$2 source_dir=$3

if [ -z "${UNDER_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || exit 77
    exec env UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

work=$(mktemp -d)
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export ZXF_USER_STORE=$work/userstore.json

cp -R "$source_dir/data/demo" "$work/demo"
mkdir -p "$work/demo/data/Registry" "$work/temp"
QT_QPA_PLATFORM=offscreen "$cli" config add Demo --catalog "$work/demo/catalog" --data "$work/demo/data" \
    --reports "$work/demo/reports" --temp "$work/temp" --default >/dev/null
QT_QPA_PLATFORM=offscreen "$cli" catalog import "$work/demo/catalog" "$work/demo/catalog" >/dev/null

# Waits until a window with this exact name is mapped; prints its id.
wait_window() {
    for _ in $(seq 1 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "window '$1' did not appear" >&2
    return 1
}

# The currency rates already confirmed today, as at a clerk's second start of the day.
python3 -c 'import datetime, struct, sys
days = (datetime.date.today() - datetime.date(1899, 12, 30)).days
open(sys.argv[1], "wb").write(struct.pack("<d", days))' "$work/demo/data/Zorvex.lcu"

QT_QPA_PLATFORM=xcb "$zorvex" /nopresentation >"$work/out.log" 2>&1 &
program=$!

chooser=$(wait_window "Конфигурация")
xdotool windowfocus --sync "$chooser"
xdotool key Return

main=$(wait_window "Zorvex ФУРНИТУРА: \[Demo\]")

# Interactive: the menu opens from the keyboard, then "Выход".
xdotool windowfocus --sync "$main"
sleep 0.5
xdotool key alt+x
for _ in $(seq 1 300); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
    echo "the program did not close" >&2
    exit 1
fi
wait "$program"
status=$?
program=""
[ "$status" -eq 0 ] || { echo "exit code $status" >&2; cat "$work/out.log" >&2; exit 1; }

# The end of the run wrote the configuration state and the window state.
grep -q "ZXFLastTempDir" "$ZXF_USER_STORE" || { echo "configuration state not written" >&2; exit 1; }
grep -q "TechnologMainWinGeometry" "$ZXF_USER_STORE" || { echo "window state not written" >&2; exit 1; }
echo "main window reached and closed cleanly"
