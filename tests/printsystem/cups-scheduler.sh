#!/usr/bin/env bash
# A private CUPS scheduler for the print tests, so they print through a real
# print system without the machine's own printers or its cupsd.
#
#   cups-scheduler.sh start DIR [SOCKET]
#   cups-scheduler.sh stop DIR
#
# start writes the configuration, spool, logs and queues under DIR, starts
# cupsd listening only on the unix socket SOCKET (DIR/cups.sock unless
# given; a short temporary one when DIR is too long for a socket path) and
# prints the socket's path. Clients reach it with CUPS_SERVER=SOCKET. The
# queues:
#   etikor-pdf      the default: PDF, written to DIR/out/etikor-pdf.pdf
#   etikor-ps       generic PostScript, written to DIR/out/etikor-ps.ps
#   etikor-letter   PDF, US Letter unless a job names its paper (any size),
#                   written to DIR/out/etikor-letter.pdf
#   etikor-refuses  rejects every job, with its administrator's reason
#   etikor-paused   takes jobs but is stopped, so they wait
#   etikor-dymo     CUPS's own DYMO label driver (rastertolabel), its
#                   printer language written to DIR/out/etikor-dymo.prn
#   etikor-zebra    CUPS's own Zebra ZPL label driver, written to
#                   DIR/out/etikor-zebra.prn
#   etikor-lprint   a driverless (IPP Everywhere) queue on an LPrint server
#                   of its own, whose Zebra ZPL 203 dpi printer sends to a
#                   loopback port standing in for the printer's
#                   (label-printer-port.py), which appends what arrives to
#                   DIR/out/etikor-lprint.prn
# A scheduler or folder left by an interrupted run is cleared first.
set -euo pipefail
# cupsd, lpadmin and cupsreject live in sbin, which a user's PATH may lack.
export PATH=$PATH:/usr/sbin:/sbin

usage() {
  echo "usage: $0 start DIR [SOCKET] | stop DIR" >&2
  exit 2
}

[[ $# -ge 2 ]] || usage
action=$1
dir=$(realpath -m -- "$2")
[[ $dir != / ]] || usage

# The pid of our scheduler in DIR, if one is running: a recorded pid is
# only trusted when that process runs our configuration.
running_pid() {
  local pid
  pid=$(cat "$dir/cupsd.pid" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "-c $dir/cupsd.conf" || return 1
  echo "$pid"
}

# Kills the process whose pid FILE records, if it still runs COMMAND.
stop_recorded() {
  local pid
  pid=$(cat "$1" 2>/dev/null) || return 0
  if [[ $pid =~ ^[0-9]+$ ]] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$2"; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$1"
}

stop() {
  local pid
  stop_recorded "$dir/lprint.pid" "lprint server"
  stop_recorded "$dir/printer-port.pid" "label-printer-port.py"
  local lprint_tmp
  lprint_tmp=$(cat "$dir/lprint-tmp" 2>/dev/null) || lprint_tmp=
  if [[ $lprint_tmp == /tmp/etikor-lprint.* ]]; then
    rm -rf "$lprint_tmp"
  fi
  rm -f "$dir/lprint-tmp"
  if pid=$(running_pid); then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null || true
      sleep 0.2
    fi
  fi
  rm -f "$dir/cupsd.pid"
  # A socket folder made for a long DIR goes with it.
  local socket
  socket=$(cat "$dir/socket" 2>/dev/null) || socket=
  if [[ -n $socket && $(dirname "$socket") != "$dir" ]]; then
    rm -f "$socket"
    rmdir "$(dirname "$socket")" 2>/dev/null || true
  fi
}

fail() {
  echo "cups-scheduler: $*" >&2
  if [[ -s $dir/log/error_log ]]; then
    echo "--- $dir/log/error_log" >&2
    tail -n 60 "$dir/log/error_log" >&2
  fi
  if [[ -s $dir/log/lpadmin.err ]]; then
    echo "--- what lpadmin said" >&2
    cat "$dir/log/lpadmin.err" >&2
  fi
  if [[ -s $dir/log/cupsd.out ]]; then
    echo "--- cupsd's own output" >&2
    cat "$dir/log/cupsd.out" >&2
  fi
  stop
  exit 1
}

write_config() {
  local user group system_group
  if [[ $EUID -eq 0 ]]; then
    # cupsd refuses to run filters as root; they run as lp.
    user=lp group=lp system_group=root
  else
    user=$(id -un) group=$(id -gn) system_group=$(id -gn)
  fi

  cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
FileDevice Yes
User $user
Group $group
SystemGroup $system_group
LogFileGroup $group
EOF

  cat >"$dir/cupsd.conf" <<EOF
Listen $socket
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultShared No
LogLevel info
MaxLogSize 0
DefaultPaperSize A4
# A failing filter ends its job instead of stopping the queue for the tests after it.
ErrorPolicy abort-job
# Finished jobs keep their attributes, which the tests read back.
PreserveJobHistory Yes
PreserveJobFiles No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

start() {
  socket=$(realpath -m -- "${1:-$dir/cups.sock}")
  stop
  # Only a folder this script made (or an empty one) is cleared.
  if [[ -e $dir ]]; then
    if [[ -n $(ls -A "$dir") && ! -e $dir/.etikor-printsystem ]]; then
      echo "cups-scheduler: $dir is not a print system folder; not touching it" >&2
      exit 1
    fi
    rm -rf "$dir"
  fi
  # Unix socket paths hold about 107 bytes.
  if [[ $# -eq 0 && ${#socket} -gt 100 ]]; then
    socket=$(mktemp -d /tmp/etikor-cups.XXXXXX)/cups.sock
  fi
  [[ ${#socket} -le 100 ]] || { echo "cups-scheduler: socket path too long: $socket" >&2; exit 1; }
  local socket_dir
  socket_dir=$(dirname "$socket")
  if [[ $socket_dir != "$dir" && -e $socket_dir ]]; then
    # A folder of its own, ours, holding at most the socket of an earlier run.
    if [[ ! -O $socket_dir || -n $(ls -A "$socket_dir" | grep -vxF "$(basename "$socket")") ]]; then
      echo "cups-scheduler: $socket_dir is not a socket folder of ours" >&2
      exit 1
    fi
  fi

  mkdir -p "$dir"/{etc/ppd,etc/ssl,spool/tmp,cache,state,log,out} "$socket_dir"
  touch "$dir/.etikor-printsystem"
  rm -f "$socket"
  echo "$socket" >"$dir/socket"
  # When root, filters run as lp and must reach DIR; the file backend and
  # the tests share DIR/out.
  chmod 0755 "$dir" "$socket_dir"
  chmod 0777 "$dir/out"
  write_config

  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"

  export CUPS_SERVER=$socket
  local up=
  for _ in $(seq 300); do
    kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || fail "cupsd ended while starting"
    if lpstat -r 2>/dev/null | grep -q "scheduler is running"; then
      up=1
      break
    fi
    sleep 0.1
  done
  [[ -n $up ]] || fail "cupsd did not answer on $socket"

  # PPD drivers are deprecated in CUPS 2.4; lpadmin says so on every call,
  # so what it says is kept for a failure.
  local said=$dir/log/lpadmin.err
  lpadmin -p etikor-pdf -E -v "file:$dir/out/etikor-pdf.pdf" \
    -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd -o PageSize=A4 2>>"$said" ||
    fail "cannot add etikor-pdf"
  lpadmin -p etikor-ps -E -v "file:$dir/out/etikor-ps.ps" -m drv:///sample.drv/generic.ppd \
    -o PageSize=A4 2>>"$said" || fail "cannot add etikor-ps"
  # Its own paper differs from every sheet the tests print, so a job that
  # did not name its paper would show; its driver takes any size of paper.
  lpadmin -p etikor-letter -E -v "file:$dir/out/etikor-letter.pdf" \
    -P /usr/share/ppd/cupsfilters/Fuji_Xerox-DocuPrint_CM305_df-PDF.ppd -o PageSize=Letter 2>>"$said" ||
    fail "cannot add etikor-letter"
  lpadmin -p etikor-refuses -E -v file:/dev/null -m drv:///sample.drv/generic.ppd 2>>"$said" ||
    fail "cannot add etikor-refuses"
  # Reasons as an administrator here would write them, in Chinese.
  cupsreject -r "打印机维修中，暂不接受作业" etikor-refuses 2>>"$said" ||
    fail "cannot make etikor-refuses reject jobs"
  lpadmin -p etikor-paused -E -v file:/dev/null -m drv:///sample.drv/generic.ppd 2>>"$said" ||
    fail "cannot add etikor-paused"
  cupsdisable -r "卡纸，等待处理" etikor-paused 2>>"$said" || fail "cannot pause etikor-paused"
  # The label printers' PPDs are compiled from CUPS's sample driver file,
  # as an administrator would for one of these printers.
  ppdc -d "$dir/ppd" /usr/share/cups/drv/sample.drv 2>>"$said" || fail "cannot compile sample.drv"
  lpadmin -p etikor-dymo -E -v "file:$dir/out/etikor-dymo.prn" -P "$dir/ppd/dymo.ppd" 2>>"$said" ||
    fail "cannot add etikor-dymo"
  lpadmin -p etikor-zebra -E -v "file:$dir/out/etikor-zebra.prn" -P "$dir/ppd/zebra.ppd" 2>>"$said" ||
    fail "cannot add etikor-zebra"
  start_lprint
  lpadmin -d etikor-pdf 2>>"$said" || fail "cannot make etikor-pdf the default"
  echo "$socket"
}

# LPrint, the label printer application, serving one Zebra printer over
# IPP on loopback; CUPS reaches it as a driverless queue, as a desktop
# finds it. Its state and its command socket live in a short folder of
# their own (a unix socket's path holds about 107 bytes).
start_lprint() {
  local said=$dir/log/lpadmin.err lprint_tmp port printer_port
  lprint_tmp=$(mktemp -d /tmp/etikor-lprint.XXXXXX)
  echo "$lprint_tmp" >"$dir/lprint-tmp"
  python3 "$(dirname "${BASH_SOURCE[0]}")/label-printer-port.py" "$dir/out/etikor-lprint.prn" \
    "$dir/printer-port" </dev/null >>"$dir/log/printer-port.log" 2>&1 &
  echo $! >"$dir/printer-port.pid"
  # A free loopback port for LPrint's IPP service.
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  HOME=$lprint_tmp TMPDIR=$lprint_tmp lprint server -o server-port="$port" -o listen-hostname=localhost \
    -o log-file="$dir/log/lprint.log" -o log-level=info -o spool-directory="$lprint_tmp" \
    </dev/null >>"$dir/log/lprint.out" 2>&1 &
  echo $! >"$dir/lprint.pid"
  local up=
  for _ in $(seq 300); do
    kill -0 "$(cat "$dir/lprint.pid")" 2>/dev/null || fail "lprint ended while starting"
    if [[ -s $dir/printer-port ]] && HOME=$lprint_tmp TMPDIR=$lprint_tmp lprint printers >/dev/null 2>&1; then
      up=1
      break
    fi
    sleep 0.1
  done
  [[ -n $up ]] || fail "lprint did not answer"
  printer_port=$(cat "$dir/printer-port")
  HOME=$lprint_tmp TMPDIR=$lprint_tmp lprint add -d etikor-lprint -v "socket://127.0.0.1:$printer_port" \
    -m zpl_2inch-203dpi-dt 2>>"$said" || fail "cannot add LPrint's printer"
  local uri=ipp://localhost:$port/ipp/print/etikor-lprint
  driverless "$uri" >"$dir/ppd/lprint.ppd" 2>>"$said" || fail "driverless cannot describe $uri"
  lpadmin -p etikor-lprint -E -v "$uri" -P "$dir/ppd/lprint.ppd" 2>>"$said" || fail "cannot add etikor-lprint"
}

case $action in
  start) start "${@:3}" ;;
  stop)
    [[ $# -eq 2 ]] || usage
    stop
    ;;
  *) usage ;;
esac
