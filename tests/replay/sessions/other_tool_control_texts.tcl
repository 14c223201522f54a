# Values another tool or the host gives with control characters (escape sequences, a bell, DEL, a tab):
# the design file and the journal write each escaped, and the replay sets the very same text. A NUL,
# which no value can carry, is refused with its cause and leaves nothing.
check "open" [kx::open demo.board:sch 3] 1
kx::show clp U1
set colour "v\x1b\[31m\x07\x7f\x01\x1f\ty"
check "an escape sequence of another tool" \
    [kx::notify MSG_VIOLATION_RESOLVED [list demo.board:sch@U1 A $colour]] 1
check "the text set" [kx::prop demo.board:sch@U1 A] $colour
check "a bell the host set" [kx::setprop demo.board:sch@R1 NOTE "\x07\x1b"] 1
check "the bell kept" [kx::prop demo.board:sch@R1 NOTE] "\x07\x1b"
check "a NUL of another tool refused" \
    [catch {kx::notify MSG_VIOLATION_RESOLVED [list demo.board:sch@U1 B "a\x00b"]} e] 1
check "its cause" [regexp {NUL character} $e] 1
check "a NUL the host set refused" [catch {kx::setprop demo.board:sch@R1 TOL "a\x00b"} e] 1
check "its cause" [regexp {NUL character} $e] 1
check "nothing set" [catch {kx::prop demo.board:sch@U1 B}] 1
