#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# q in a manual hold, at the first slide and at the Program Selector: status
# 1, the modes as they were, and the screen the quit leaves: blank, in the
# terminal's own colours, the cursor at column 1, row 3, with no trace of
# "Program terminated by user!", which standard output on the terminal shows
# only for a moment. Standard output to a file keeps the message; to a pipe
# whose reader has gone (`kavtor -m | true`) the message is dropped, and the
# status is still 1, not death by SIGPIPE.
. "$(dirname "$0")/signals_helpers.bash"

selector_hold=14
message='Program terminated by user!'

# kavtor with its standard output to a file.
cat > "$E2E_DIR/to_file.sh" <<EOF2
#!/bin/sh
exec "$KAVTOR" "\$@" > "$E2E_DIR/stdout"
EOF2
# kavtor with its standard output to a pipe that nothing reads; its status.
cat > "$E2E_DIR/to_closed_pipe.sh" <<EOF2
#!/bin/bash
"$KAVTOR" "\$@" | true
exit "\${PIPESTATUS[0]}"
EOF2
chmod +x "$E2E_DIR/to_file.sh" "$E2E_DIR/to_closed_pipe.sh"

# where | the hold | standard output
cases=(
    "the first slide|1|terminal"
    "the Program Selector|$selector_hold|terminal"
    "the first slide|1|file"
    "the Program Selector|$selector_hold|file"
    "the first slide|1|closed pipe"
)
real_kavtor=$KAVTOR
for c in "${cases[@]}"; do
    IFS='|' read -r where hold output <<< "$c"
    what="q at $where, standard output to the $output"
    rm -f "$E2E_DIR/stdout"
    case $output in
        file) KAVTOR="$E2E_DIR/to_file.sh" ;;
        "closed pipe") KAVTOR="$E2E_DIR/to_closed_pipe.sh" ;;
        *) KAVTOR=$real_kavtor ;;
    esac
    start_kavtor -m
    go_to_hold "$hold"
    send_keys q
    expect_eq "$what: exit status" "$(wait_for_status)" "1"
    expect_stty_restored
    expect_final_clear "$what"
    expect_eq "$what: cursor" "$(cursor)" "0,2"
    if [ "$output" = file ]; then
        expect_eq "$what: the file" "$(cat "$E2E_DIR/stdout")" "$message"
        [ "$(tail -c 1 "$E2E_DIR/stdout" | od -An -c | tr -d ' ')" = '\n' ] || fail "$what: no newline after the message"
    fi
done
echo "ok"
