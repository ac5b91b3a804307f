#!/usr/bin/env bash
# A signal ends Rovamel while it waits on a question on the display: the real
# program, under a virtual display (Xvfb), against a server that brings up
# each of its questions. The retry box of the product information (the server
# answers 500), the credentials dialog (401) and the interrupted-download
# dialog (a cabinet answers 500) each come up in a FOREGROUND and a
# BACKGROUND run; once the program's window names the question (its title is
# the question's caption and the program's name), the interrupt or the end
# signal is sent. The rule: the run ends as cancelled, byte 3 of its result
# 7F, with the failure it met before the question in the bytes below (a
# server's status is recorded as 30000 + the status at step 23; a 401 that
# someone was asked about records nothing), exit status 1, and the
# one-instance lock is free: a second run gets its own result (an
# incomplete command line: 0x12FFFF7F), not the second instance's. How long
# each run took to end after the signal is printed, never judged. Skipped
# (status 77) without Xvfb or xdotool.
set -u
rovamel=$1
. "$(dirname "$0")/../../platform/tests/wnd/xvfb_session.sh"
command -v openssl >/dev/null || { echo "openssl missing"; exit 77; }
export TARVO_ROOT="$tmp/root"
mkdir -p "$TARVO_ROOT/windows" "$tmp/site/cabs"
# The plain status window: the same questions either way.
printf '[tarvo]\r\nstatuswndtype=PlainVanilla\r\n' >"$TARVO_ROOT/windows/win.ini"

# The product, signed with a key of the test's own: one component, spell
# 2,0,0,0 (lowest background version 1,0,0,0), one cabinet.
openssl genpkey -algorithm ed25519 -out "$tmp/key.pem" 2>/dev/null
printf 'SigningKey=%s\r\n' "$(openssl pkey -in "$tmp/key.pem" -pubout | sed -n 2p)" >>"$TARVO_ROOT/windows/win.ini"
# sign COMPONENT VERSION FILE: the manifest and signature beside the file.
sign() {
  {
    printf '# product: Suite\n'
    [ -z "$1" ] || printf '# component: %s\n' "$1"
    printf '# version: %s\n' "$2"
    (cd "$tmp/site" && sha256sum "$3")
  } >"$tmp/site/$3.SHA256"
  openssl pkeyutl -sign -rawin -inkey "$tmp/key.pem" -in "$tmp/site/$3.SHA256" -out "$tmp/site/$3.SIG"
}
printf '[Setup]\r\nAppInstInfName=product.inf\r\nAppVersion=1,0,0,0\r\n' >"$tmp/site/product.ini"
printf '[Setup]\r\nVersion=1,0,0,0\r\n[Compulsory]\r\nComponent1=spell\r\n[spell]\r\nDestPath=WINDIR\\Suite\\\r\nSrcURL=\r\nInfoFileName=spell.ini\r\nLSV=1,0,0,0\r\n' >"$tmp/site/product.inf"
printf '[Setup]\r\nAppVersion=2,0,0,0\r\nAppInstInfName=spell.inf\r\nAppInstVerName=spell.ver\r\n' >"$tmp/site/spell.ini"
printf '[Setup]\r\nVersion=2,0,0,0\r\n[SECTION]\r\nSECTION1=Main\r\n[Main]\r\nZipFileName=main.cab\r\nZipSize=100\r\nSrcDir=cabs/\r\nDstDir=\r\nFile1=WORDS\r\n[WORDS]\r\nFileName=words.txt\r\nVersion=2,0,0,0\r\nZipFileName=main.cab\r\nZipSize=100\r\n' >"$tmp/site/spell.inf"
sign '' 1,0,0,0 product.ini
sign '' 1,0,0,0 product.inf
sign spell 2,0,0,0 spell.ini
sign spell 2,0,0,0 spell.inf

# The server: the site's files, except that a file <path>.status beside one
# (or _all.status for every path) makes it answer that status instead.
cat >"$tmp/server.py" <<'EOF'
import http.server, os, sys
site, portfile = sys.argv[1], sys.argv[2]
class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body):
        self.send_response(status)
        if status == 401:
            self.send_header("WWW-Authenticate", 'Basic realm="suite"')
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_GET(self):
        path = self.path.split("?")[0].lstrip("/")
        for rule in ("_all.status", path + ".status"):
            if os.path.isfile(os.path.join(site, rule)):
                return self.answer(int(open(os.path.join(site, rule)).read()), b"refused")
        name = os.path.join(site, path)
        if not os.path.isfile(name):
            return self.answer(404, b"missing")
        self.answer(200, open(name, "rb").read())
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(portfile + ".part", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + ".part", portfile)
server.serve_forever()
EOF
"$python" "$tmp/server.py" "$tmp/site" "$tmp/port" &
server=$!
trap 'status=$?; kill "$server" 2>/dev/null; (exit $status); cleanup' EXIT
wait_until "the server listening" test -s "$tmp/port" || exit 1
base="http://127.0.0.1:$(cat "$tmp/port")/"

# shown CAPTION: the program's window names the question CAPTION.
shown() { own_window "^$1 - Vorpel\$" >/dev/null; }
# The result Rovamel printed.
result() { sed -n 's/^Rovamel: result 0x//p' "$tmp/out"; }

# ask QUESTION CAPTION FAILURE: for each mode and signal, a run that brings up
# the question whose window is CAPTION is sent the signal once the question
# shows; FAILURE is what the result's low three bytes must hold.
ask() {
  local question=$1 caption=$2 failure=$3 mode signal start took code
  for mode in FOREGROUND BACKGROUND; do
    for signal in TERM INT; do
      rm -rf "$TARVO_ROOT/windows/Suite"
      # A background run updates only a component installed at or above its
      # lowest background version.
      if [ "$mode" = BACKGROUND ]; then
        mkdir -p "$TARVO_ROOT/windows/Suite"
        printf '[Setup]\r\nVersion=1,5,0,0\r\n' >"$TARVO_ROOT/windows/Suite/spell.inf"
      fi
      : >"$tmp/out"
      ASAN_OPTIONS=detect_leaks=0 "$rovamel" "$base" 'WINDIR\Suite\' product.ini DOWNLOAD "$mode" Suite 0 0 \
        >"$tmp/out" 2>"$tmp/err" &
      pid=$!
      wait_until "the $question on the display ($mode)" shown "$caption" || return 1
      start=$EPOCHREALTIME
      kill -s "$signal" "$pid"
      reap "the run ending on SIG$signal at the $question ($mode)"
      took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
      code=$(result)
      [ "$status" -eq 1 ] || fail "$question, $mode, SIG$signal: exit status $status"
      [ "$code" = "7F$failure" ] || fail "$question, $mode, SIG$signal: result 0x$code, not 0x7F$failure"
      # The lock is free: a second run gets its own result.
      env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 "$rovamel" a b c d e f g >"$tmp/out" 2>/dev/null
      [ "$(result)" = 12FFFF7F ] || fail "$question, $mode, SIG$signal: the second run got 0x$(result)"
      echo "$question, $mode, SIG$signal: result 0x$code, the second run 0x$(result), ended ${took} s after the signal"
    done
  done
}

# The server's 500 recorded: 30500 (0x7724) at step 23 (0x17).
subject_retry_box() {
  echo 500 >"$tmp/site/product.ini.status"
  ask "retry box" Suite 772417
  rm -f "$tmp/site/product.ini.status"
}
subject_credentials() {
  echo 401 >"$tmp/site/_all.status"
  ask "credentials dialog" "Enter Network Password" FFFF7F
  rm -f "$tmp/site/_all.status"
}
subject_interrupted_download() {
  echo 500 >"$tmp/site/cabs/main.cab.status"
  ask "interrupted-download dialog" Suite 772417
  rm -f "$tmp/site/cabs/main.cab.status"
}

subjects
[ "$failures" -eq 0 ] && echo "a signal ended every run at its question, and the lock was free"
