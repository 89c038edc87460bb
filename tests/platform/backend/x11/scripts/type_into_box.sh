# Types the keys into the message box of the tests once its window has the
# input focus, so that none goes elsewhere; the test waits for the answer.
box=$(xdotool search --sync --onlyvisible --name '^Box question$' | head -n1)
xdotool windowfocus --sync "$box" && xdotool key --delay 50 $1
