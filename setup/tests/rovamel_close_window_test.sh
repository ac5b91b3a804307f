#!/usr/bin/env bash
# Rovamel asked to end while it waits on the display: by the window's close
# (what a window manager sends when the title bar's close button is clicked,
# WM_DELETE_WINDOW), by the interrupt signal or by the end signal. The real
# program, under a virtual display (Xvfb), against a server that brings up
# each of its questions, or holds it in a transfer: the retry box of the
# product information (the server answers 500), the credentials dialog
# (401), the interrupted-download dialog (a cabinet answers 500), the
# information's and a cabinet's body (the server trickles them), and the
# box of a second run while the first holds the one-instance lock. The close
# and both signals ask the same thing of the program (one handler takes
# them), and a FOREGROUND and a BACKGROUND run meet the same questions: each
# question is met by one run a way, the ways and the modes taking turns.
#
# The rule: once the program's window names the question (its title is the
# question's caption and the program's name) or the server holds the
# transfer, the run is asked to end; it ends as cancelled, byte 3 of its
# result 7F, with the failure it met before the question in the bytes below
# (a server's status is recorded as 30000 + the status at step 23; a 401
# that someone was asked about records nothing), exit status 1, and the
# one-instance lock is free: a second run gets its own result (an incomplete
# command line: 0x12FFFF7F), not the second instance's. The second instance
# asked to end at its box ends with its own result, 0xA2FFFF7F. How long each
# took to end after it was asked is printed, never judged. QVInstaller, the
# copy installer, has the same window: closed at the box it asks while it
# copies (a library that will not load), it ends as that box's Cancel and
# asks nothing more. Skipped (status 77) without Xvfb, xdotool or gcab.
set -u
rovamel=$1
qvinstaller=$2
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
# sign COMPONENT VERSION FILE [FOLDER]: the manifest and signature beside the
# file (of the site, or of FOLDER).
sign() {
  local folder=${4:-$tmp/site}
  {
    printf '# product: Suite\n'
    [ -z "$1" ] || printf '# component: %s\n' "$1"
    printf '# version: %s\n' "$2"
    (cd "$folder" && sha256sum "$3")
  } >"$folder/$3.SHA256"
  openssl pkeyutl -sign -rawin -inkey "$tmp/key.pem" -in "$folder/$3.SHA256" -out "$folder/$3.SIG"
}
printf '[Setup]\r\nAppInstInfName=product.inf\r\nAppVersion=1,0,0,0\r\n' >"$tmp/site/product.ini"
printf '[Setup]\r\nVersion=1,0,0,0\r\n[Compulsory]\r\nComponent1=spell\r\n[spell]\r\nDestPath=WINDIR\\Suite\\\r\nSrcURL=\r\nInfoFileName=spell.ini\r\nLSV=1,0,0,0\r\n' >"$tmp/site/product.inf"
printf '[Setup]\r\nAppVersion=2,0,0,0\r\nAppInstInfName=spell.inf\r\nAppInstVerName=spell.ver\r\n' >"$tmp/site/spell.ini"
printf '[Setup]\r\nVersion=2,0,0,0\r\n[SECTION]\r\nSECTION1=Main\r\n[Main]\r\nZipFileName=main.cab\r\nZipSize=4000000\r\nSrcDir=cabs/\r\nDstDir=\r\nFile1=WORDS\r\n[WORDS]\r\nFileName=words.txt\r\nVersion=2,0,0,0\r\nZipFileName=main.cab\r\nZipSize=4000000\r\n' >"$tmp/site/spell.inf"
sign '' 1,0,0,0 product.ini
sign '' 1,0,0,0 product.inf
sign spell 2,0,0,0 spell.ini
sign spell 2,0,0,0 spell.inf

# The server: the site's files, except that a file <path>.status beside one
# (or _all.status for every path) makes it answer that status instead, and
# a file <path>.hold makes it declare 4,000,000 bytes and send one a tenth of
# a second, writing <path>.held once some have gone.
cat >"$tmp/server.py" <<'PY'
import http.server, os, sys, time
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
        if os.path.isfile(name + ".hold"):
            self.send_response(200)
            self.send_header("Content-Length", "4000000")
            self.end_headers()
            try:
                for i in range(3000):
                    self.wfile.write(b"b")
                    self.wfile.flush()
                    if i == 2:
                        open(name + ".held", "w").close()
                    time.sleep(0.1)
            except OSError:
                pass
            return
        if not os.path.isfile(name):
            return self.answer(404, b"missing")
        self.answer(200, open(name, "rb").read())
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(portfile + ".part", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + ".part", portfile)
server.serve_forever()
PY
"$python" "$tmp/server.py" "$tmp/site" "$tmp/port" &
server=$!
trap 'status=$?; kill "$server" 2>/dev/null; (exit $status); cleanup' EXIT
wait_until "the server listening" test -s "$tmp/port" || exit 1
base="http://127.0.0.1:$(cat "$tmp/port")/"

# shown CAPTION: the program's window names the question CAPTION (or, with
# none, is the program's name alone).
shown() {
  if [ -n "$1" ]; then own_window "^$1 - Vorpel\$" >/dev/null; else own_window '^Vorpel$' >/dev/null; fi
}
# The result Rovamel printed.
result() { sed -n 's/^Rovamel: result 0x//p' "$tmp/out"; }

# start MODE: a run of the site's product, installed as a MODE run meets it
# (a background run updates only a component installed at or above its
# lowest background version).
start() {
  rm -rf "$TARVO_ROOT/windows/Suite"
  if [ "$1" = BACKGROUND ]; then
    mkdir -p "$TARVO_ROOT/windows/Suite"
    printf '[Setup]\r\nVersion=1,5,0,0\r\n' >"$TARVO_ROOT/windows/Suite/spell.inf"
  fi
  : >"$tmp/out"
  ASAN_OPTIONS=detect_leaks=0 "$rovamel" "$base" 'WINDIR\Suite\' product.ini DOWNLOAD "$1" Suite 0 0 \
    >"$tmp/out" 2>"$tmp/err" &
  pid=$!
}
# ask WAY WHAT: the program asked to end WAY (close, or a signal's name); took
# is then the seconds until it ended, status its exit status.
ask() {
  local start
  if [ "$1" = close ]; then
    close_window "$2" || return 1
    start=$closed_at
  else
    start=$EPOCHREALTIME
    kill -s "$1" "$pid"
  fi
  reap "the run ending on its $1"
  took=$(since "$start")
}
# end WHAT TITLE MODE WAY FAILURE: a MODE run waits on WHAT (its window
# titled TITLE's question: "" for none, the server then holding it), and is
# asked to end WAY; FAILURE is what the result's low three bytes must hold.
end() {
  local what=$1 title=$2 mode=$3 way=$4 failure=$5 code
  start "$mode"
  if [ -n "$title" ]; then
    wait_until "the $what on the display ($mode)" shown "$title" || return 1
  else
    wait_until "the $what held by the server ($mode)" held || return 1
    wait_until "the program's window during the $what ($mode)" shown "" || return 1
  fi
  ask "$way" "$([ -n "$title" ] && echo "^$title - Vorpel\$" || echo '^Vorpel$')" || return 1
  code=$(result)
  [ "$status" -eq 1 ] || fail "$what, $mode, $way: exit status $status"
  [ "$code" = "7F$failure" ] || fail "$what, $mode, $way: result 0x$code, not 0x7F$failure"
  # The lock is free: a second run gets its own result.
  env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 "$rovamel" a b c d e f g >"$tmp/out" 2>/dev/null
  [ "$(result)" = 12FFFF7F ] || fail "$what, $mode, $way: the second run got 0x$(result)"
  echo "$what, $mode, $way: result 0x$code, the second run 0x$(result), ended ${took} s after it was asked"
}
held() { compgen -G "$tmp/site/*.held" >/dev/null || compgen -G "$tmp/site/cabs/*.held" >/dev/null; }

# The server's 500 recorded: 30500 (0x7724) at step 23 (0x17). While the
# first run holds the lock at its box, a second run's box ("Some components
# are being installed using Rovamel...") is closed, and a third's is
# signalled: each ends with the second instance's result.
subject_retry_box() {
  echo 500 >"$tmp/site/product.ini.status"
  local first second way
  start FOREGROUND
  first=$pid
  wait_until "the retry box on the display (FOREGROUND)" shown Suite || return 1
  for way in close TERM; do
    ASAN_OPTIONS=detect_leaks=0 "$rovamel" "$base" x y DOWNLOAD FOREGROUND Suite 0 0 >"$tmp/out.second" 2>/dev/null &
    pid=$!
    second=$pid
    if wait_until "the second run's box on the display" shown Rovamel; then
      ask "$way" '^Rovamel - Vorpel$'
      [ "$status" -eq 1 ] || fail "second run, $way: exit status $status"
      grep -q '^Rovamel: result 0xA2FFFF7F$' "$tmp/out.second" ||
        fail "second run, $way: $(cat "$tmp/out.second"), not the second instance's result"
      echo "the second run's box, $way: $(cat "$tmp/out.second"), ended ${took} s after it was asked"
    fi
    [ -z "$pid" ] || { kill -KILL "$second" 2>/dev/null; wait "$second"; }
  done
  pid=$first
  ask close '^Suite - Vorpel$'
  code=$(result)
  [ "$status" -eq 1 ] || fail "retry box, FOREGROUND, close: exit status $status"
  [ "$code" = 7F772417 ] || fail "retry box, FOREGROUND, close: result 0x$code, not 0x7F772417"
  echo "retry box, FOREGROUND, close: result 0x$code, ended ${took} s after it was asked"
  end "retry box" Suite BACKGROUND INT 772417
  rm -f "$tmp/site/product.ini.status"
}
subject_credentials() {
  echo 401 >"$tmp/site/_all.status"
  end "credentials dialog" "Enter Network Password" BACKGROUND close FFFF7F
  end "credentials dialog" "Enter Network Password" FOREGROUND TERM FFFF7F
  rm -f "$tmp/site/_all.status"
}
subject_interrupted_download() {
  echo 500 >"$tmp/site/cabs/main.cab.status"
  end "interrupted-download dialog" Suite FOREGROUND close 772417
  end "interrupted-download dialog" Suite BACKGROUND INT 772417
  rm -f "$tmp/site/cabs/main.cab.status"
}
# No question: the server holds the information's body, then a cabinet's.
subject_transfers() {
  : >"$tmp/site/product.ini.hold"
  end "information's body" "" BACKGROUND close FFFF7F
  rm -f "$tmp/site/product.ini.hold" "$tmp/site/product.ini.held"
  : >"$tmp/site/cabs/main.cab.hold"
  end "cabinet's body" "" FOREGROUND close FFFF7F
  rm -f "$tmp/site/cabs/main.cab.hold" "$tmp/site/cabs/main.cab.held"
}

# QVInstaller copies what Rovamel fetched for its own component (from a local
# folder): the first of two libraries it registers that will not load brings
# up its box ("Can't load DLL !"), which is closed. The copy is done by then:
# the program ends with success, asking nothing more (no box for the second).
subject_qvinstaller() {
  command -v gcab >/dev/null || { echo "gcab missing: QVInstaller's box not brought up"; return 0; }
  local source=$tmp/local size code
  mkdir -p "$source/cab"
  printf '[Setup]\r\nAppInstInfName=product.inf\r\nAppVersion=1,0,0,0\r\n' >"$source/product.ini"
  printf '[Setup]\r\nVersion=1,0,0,0\r\n[Compulsory]\r\nComponent1=Rovamel\r\n[Rovamel]\r\nDestPath=WINDIR\\Suite\\\r\nSrcURL=\r\nInfoFileName=Rovamel.ini\r\nLSV=1,0,0,0\r\n' >"$source/product.inf"
  printf '[Setup]\r\nAppVersion=2,0,0,0\r\nAppInstInfName=Rovamel.inf\r\nAppInstVerName=Rovamel.ver\r\n' >"$source/Rovamel.ini"
  # The cabinet: a "library" that is no library, vouched for by its manifest.
  printf 'no library' >"$source/cab/broken1.so"
  printf 'no library either' >"$source/cab/broken2.so"
  {
    printf '# product: Suite\n# component: Rovamel\n# version: 2,0,0,0\n'
    (cd "$source/cab" && sha256sum broken1.so broken2.so)
  } >"$source/cab/MANIFEST.SHA256"
  openssl pkeyutl -sign -rawin -inkey "$tmp/key.pem" -in "$source/cab/MANIFEST.SHA256" -out "$source/cab/MANIFEST.SIG"
  (cd "$source/cab" && gcab -c -n "$source/r.cab" broken1.so broken2.so MANIFEST.SHA256 MANIFEST.SIG) ||
    { fail "gcab"; return 1; }
  size=$(stat -c %s "$source/r.cab")
  {
    printf '[Setup]\r\nVersion=2,0,0,0\r\n[SECTION]\r\nSECTION1=Main\r\n[Main]\r\nZipFileName=r.cab\r\nZipSize=%s\r\n' "$size"
    printf 'SrcDir=\r\nDstDir=\r\nFile1=L1\r\nFile2=L2\r\n'
    for n in 1 2; do
      printf '[L%s]\r\nFileName=broken%s.so\r\nVersion=2,0,0,0\r\nZipFileName=r.cab\r\nZipSize=%s\r\nRegisterCtrl=1\r\n' \
        "$n" "$n" "$size"
    done
  } >"$source/Rovamel.inf"
  sign '' 1,0,0,0 product.ini "$source"
  sign '' 1,0,0,0 product.inf "$source"
  sign Rovamel 2,0,0,0 Rovamel.ini "$source"
  sign Rovamel 2,0,0,0 Rovamel.inf "$source"
  rm -rf "$TARVO_ROOT/windows/Suite"
  env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 "$rovamel" "$source/" 'WINDIR\Suite\' product.ini DOWNLOAD FOREGROUND \
    Suite 0 0 >"$tmp/out" 2>"$tmp/err"
  [ "$(result)" = F1FFFF7F ] || { fail "qvinstaller: Rovamel's download got 0x$(result)"; return 1; }
  # The component's own inf, as the product's setup lays it beside it.
  cat "$source/Rovamel.ini" "$source/Rovamel.inf" >"$TARVO_ROOT/windows/Suite/Rovamel.inf"
  ASAN_OPTIONS=detect_leaks=0 "$qvinstaller" COPY_FILES Rovamel "$source/" 'WINDIR\Suite\' product.ini x y Installing \
    >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  wait_until "QVInstaller's box on the display" shown "Can't load DLL !" || return 1
  ask close "^Can't load DLL ! - Vorpel\$"
  [ "$status" -eq 0 ] || fail "qvinstaller, close: exit status $status"
  [ -f "$TARVO_ROOT/windows/Suite/broken2.so" ] || fail "qvinstaller, close: the copy was not done"
  echo "QVInstaller's box, close: exit status $status, ended ${took} s after it was asked"
}

subjects
[ "$failures" -eq 0 ] && echo "every way of asking ended every run at its question or transfer, and the lock was free"
