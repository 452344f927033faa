# Sourced by the scripts: Wine's environment, the Chinese locale, and a
# virtual display of our own. Needs $root (the repository) and $out (build/).

# Wine quiet and headless: no Mono/Gecko prompts, no crash dialog.
lumi_wine_env() {
    export WINEARCH=win32 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
    # The program is written for the Simplified Chinese code pages (936).
    # The locale is compiled into build/locale when the system has none;
    # The shell itself cannot load a compiled locale (it does not read
    # LOCPATH), hence its warning is silenced; Wine and the tools can.
    if ! locale -a 2>/dev/null | grep -qx 'zh_CN.utf8'; then
        if [ ! -f "$out/locale/zh_CN.UTF-8/LC_CTYPE" ]; then
            mkdir -p "$out/locale"
            localedef -i zh_CN -f UTF-8 "$out/locale/zh_CN.UTF-8" ||
                [ -f "$out/locale/zh_CN.UTF-8/LC_CTYPE" ]
        fi
        export LOCPATH="$out/locale"
    fi
    export LC_ALL=zh_CN.UTF-8 2>/dev/null
}

# Creates or updates the prefix in $WINEPREFIX and gives it the fonts the
# program's Chinese texts need. Output goes to the file $1.
lumi_wine_boot() {
    wine wineboot -i >"$1" 2>&1 &&
        wine regedit /S "Z:$root/scripts/wine-fonts.reg" >>"$1" 2>&1
}

# Starts an X server on the first free display number from $1 (Xorg with the
# dummy driver as root, which has a gamma ramp; Xvfb otherwise), exports
# DISPLAY and sets lumi_x_pid. $2 is the log file.
lumi_start_display() {
    local first=$1 log=$2 n ready
    ready=$(mktemp)
    for n in $(seq "$first" $((first + 199))); do
        [ -e "/tmp/.X$n-lock" ] && continue
        : > "$ready"
        if [ "$(id -u)" -eq 0 ]; then
            Xorg ":$n" -noreset -nolisten tcp -config "$root/scripts/xorg-dummy.conf" \
                 -logfile "$log" -displayfd 3 3>"$ready" >/dev/null 2>&1 &
        else
            Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset \
                 -displayfd 3 3>"$ready" >"$log" 2>&1 &
        fi
        lumi_x_pid=$!
        for _ in $(seq 150); do
            [ -s "$ready" ] && break
            kill -0 "$lumi_x_pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ "$(tr -d '\n' < "$ready")" = "$n" ]; then
            rm -f "$ready"
            export DISPLAY=":$n"
            return 0
        fi
        kill "$lumi_x_pid" 2>/dev/null || true
        wait "$lumi_x_pid" 2>/dev/null || true
        lumi_x_pid=""
    done
    rm -f "$ready"
    echo "could not start a display; see $log" >&2
    return 1
}

lumi_stop_display() {
    if [ -n "${lumi_x_pid:-}" ]; then
        kill "$lumi_x_pid" 2>/dev/null || true
        wait "$lumi_x_pid" 2>/dev/null || true
        lumi_x_pid=""
    fi
}
