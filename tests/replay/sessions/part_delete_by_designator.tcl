# A part deleted in the physical view by its reference designator takes all its sections in one step;
# the undo after it brings them all back, here and in the replay, and the edit after that replays on them.
check "open physical" [kx::open demo.board:sch 4] 1
check "delete RN1" [kx::notify INT_MSG_DELETE_INSTANCE -text RN1] 1
check "one step" [kx::history] "window 1\nundo Delete Component"
check "undo the delete" [undo] 1
kx::show clp R1
check "select R1's pin 1" [selectObject pin R1:1] 1
check "a model on it" [kx::pane AssignModel RES_FAST] 1
