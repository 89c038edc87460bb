# Types keys into the message box of the tests until it goes away.
xdotool search --sync --onlyvisible --name '^Box question$' >/dev/null
for i in $(seq 50); do
  xdotool search --onlyvisible --name '^Box question$' >/dev/null || exit 0
  xdotool search --onlyvisible --name '^Box question$' windowfocus
  xdotool key --delay 50 $1
  sleep 0.3
done
exit 1
