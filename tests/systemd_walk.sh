#!/usr/bin/env bash
# A board owner's path with the service's package, under a real systemd: this
# machine's own system booted in a container (systemd-nspawn -b) on a
# throwaway layer over its root, with only the services a board runs, an
# owner with lingering, and a receiving server on the loopback. Each step is
# the one the owner's docs give: install the package, enable a station's
# folder before its ventorel.ini is written, write it, read the status, move
# the folder, reboot, upgrade, remove, install again; then a station folder
# installed from the build in REPO/build, enabled, moved and enabled again.
# What is checked is what systemd and the journal say, and what the server
# got. Runs as root.
#   systemd_walk.sh REPO DEB
set -euo pipefail
repo=$(cd "$1" && pwd)
deb=$(realpath "$2")
owner=marie
home=/home/$owner
station="$home/station météo"
moved="$home/station"

scratch=$(mktemp -d /var/tmp/ventorel-walk.XXXXXX)
root="$scratch/root"
source "$repo/tests/checks.sh"
say() { printf '== %3ds %s\n' "$SECONDS" "$*"; }

# --- The container -------------------------------------------------------

nspawn=""
boot() {
  systemd-nspawn -q -D "$root" --register=no --keep-unit -b --uuid="$(cat /proc/sys/kernel/random/uuid)" \
    --console=pipe > "$scratch/console.log" 2>&1 < /dev/null &
  nspawn=$!
  init=""
  for _ in $(seq 300); do
    init=$(container_init) && [ -n "$init" ] && break
    sleep 0.1
  done
  [ -n "$init" ] || { cat "$scratch/console.log"; return 1; }
  waits_for 100 booted
}
booted() { in_container systemctl is-system-running --wait 2> /dev/null | grep -qE '^(running|degraded)$'; }
# The container's systemd: nspawn's own child.
container_init() { pgrep -P "$nspawn" -x systemd; }
power_off() {
  in_container systemctl poweroff > /dev/null 2>&1 || true
  wait "$nspawn" || true
  nspawn=""
}
in_container() { nsenter -t "$init" -a -- env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
# As the owner, in a login session.
as_owner() { in_container su -l "$owner" -c "$1"; }
cleanup() {
  [ -z "$nspawn" ] || { kill "$nspawn" 2> /dev/null; wait "$nspawn" 2> /dev/null || true; }
  [ -z "${server:-}" ] || kill "$server" 2> /dev/null || true
  [ -z "${monitor:-}" ] || kill "$monitor" 2> /dev/null || true
  umount "$root" 2> /dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -p "$scratch/upper" "$scratch/work" "$root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$root"
# What this machine's administrator enabled (a database, a web server) is no
# part of a board's boot, and may want ports or devices the host holds.
for wanted in "$root"/etc/systemd/system/*.wants/*; do
  case "$(basename "$wanted")" in
    systemd-* | dbus* | getty@* | *.target) ;;
    *) ln -sfn /dev/null "$root/etc/systemd/system/$(basename "$wanted")" ;;
  esac
done

# --- What the owner sees -------------------------------------------------

unit_of() { echo "ventorel-service@$(systemd-escape --path -- "$1").service"; }
# A property of a unit as systemd shows it to its owner.
property() { as_owner "systemctl --user show -P $2 '$1'"; }
# The messages the journal keeps of a unit at a priority, one a line.
journal() {
  in_container journalctl -q -o json "_SYSTEMD_USER_UNIT=$1" "PRIORITY=$2" |
    python3 -c 'import json, sys
for line in sys.stdin:
    print(json.loads(line)["MESSAGE"])'
}
waits_for() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
status_says() { property "$1" StatusText | grep -qF -- "$2"; }
is_state() { [ "$(property "$1" ActiveState)" = "$2" ]; }
# Failed, or about to be started again.
has_ended() { [ "$(property "$1" ActiveState)" = failed ] || [ "$(property "$1" SubState)" = auto-restart ]; }
posts() { cat "$scratch/posts" 2> /dev/null | grep -c '"path": "/import/index.php"' || true; }
# What the owner's monitor got, one a line: a ping's path, or an alert's title.
monitored() {
  python3 -c 'import base64, json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    request = json.loads(line)
    if request["path"] == "/alerte":
        print("alerte : " + json.loads(base64.b64decode(request["body"]))["title"])
    else:
        print(request["path"])' "$scratch/monitor"
}
monitor_got() { monitored | grep -qxF -- "$1"; }
monitor_count_is() { [ "$(monitored | grep -cxF -- "$1")" = "$2" ]; }
last_ping_is() { [ "$(monitored | grep '^/ping' | tail -n 1)" = "$1" ]; }
no_remote_trouble() { ! journal "$1" 4 | grep -qE 'contrôle injoignable|alerte non envoyée'; }
posted_more_than() { [ "$(posts)" -gt "$1" ]; }
# The enabled instances of a template, by default the package's.
enabled_instances() { as_owner 'ls ~/.config/systemd/user/default.target.wants/' | grep "^${1:-ventorel-service@}" || true; }
# The unit's running process; 0 once it has stopped.
main_pid() { property "$1" MainPID; }
runs_installed_program() { [ "$(in_container readlink "/proc/$1/exe")" = /usr/bin/ventorel-service ]; }
# The unit's journal lines at priority $2 that end with $3.
journal_count() { journal "$1" "$2" | awk -v end="$3" 'substr($0, length($0) - length(end) + 1) == end' | wc -l; }
journal_has_one() { [ "$(journal_count "$@")" = 1 ]; }
# The unit's journal lines at priority $2 that hold $3, $4 of them.
journal_says_times() { [ "$(journal "$1" "$2" | grep -cF -- "$3")" = "$4" ]; }
status_matches_journal() { [ "ventorel-service : $(property "$1" StatusText)" = "$(journal "$1" 5 | tail -n 1)" ]; }
# The journal takes a moment to index a line: these wait for it.
journal_has() { waits_for 25 journal_has_one "$@"; }
status_is_journal_line() { waits_for 25 status_matches_journal "$1"; }
relays_stopped() { is_state "$1" inactive && ! in_container pgrep -f /usr/bin/ventorel-service > /dev/null; }
# What systemd thinks of the unit's exposure, 4.0 or lower.
exposed_little() {
  local exposure
  exposure=$(as_owner "systemd-analyze security --user '$1'" 2>&1 |
    sed -n 's/.*Overall exposure level for .*: \([0-9.]*\) .*/\1/p')
  echo "   exposure of $1: $exposure"
  python3 -c "import sys; sys.exit(not 0 < float('${exposure:-99}') <= 4.0)"
}
loaded_and_active() { [ "$(property "$1" LoadState) $(property "$1" ActiveState)" = "loaded active" ]; }

# --- The walk ------------------------------------------------------------

say "booting the container"
boot
in_container useradd -m -s /bin/bash "$owner"
python3 "$repo/tools/demo_server.py" --port 0 --port-file "$scratch/port" --record "$scratch/posts" &
server=$!
waits_for 50 test -s "$scratch/port"
port=$(cat "$scratch/port")
# The owner's dead man's switch and Apprise's target, as one server.
python3 "$repo/tools/demo_server.py" --port 0 --port-file "$scratch/monitor-port" --record "$scratch/monitor" &
monitor=$!
waits_for 50 test -s "$scratch/monitor-port"
monitor_port=$(cat "$scratch/monitor-port")

say "install, enable before ventorel.ini is written"
cp "$deb" "$root/root/"
in_container apt-get install -y -q "/root/$(basename "$deb")" > "$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; exit 1; }
in_container loginctl enable-linger "$owner"
waits_for 100 in_container systemctl is-active -q "user@$(in_container id -u "$owner").service"
as_owner "mkdir '$station'"
"$repo/build/ventorel_make_history" "$root$station/history.dat" 200 --ending-now
in_container chown "$owner:" "$station/history.dat"
unit=$(unit_of "$station")
# A relative folder, and the owner's own time format carried to the relay.
check "the enabling command takes a folder relative to the current one" \
  as_owner "cd && LC_TIME=C.UTF-8 ventorel-service-enable 'station météo'" > "$scratch/said"
check "the enabling command names the example when ventorel.ini is missing" \
  grep -qF "install -m 600 /usr/share/doc/ventorel-service/examples/ventorel.ini '$station/ventorel.ini'" "$scratch/said"
check "the enabling command says Activé for the station's own instance" grep -qxF "Activé : $unit" "$scratch/said"
check "the status names the settings file expected" \
  waits_for 50 status_says "$unit" "aucun fichier de réglages $station/ventorel.ini"
check "one warning in the journal names it too" \
  journal_has "$unit" 4 " relevés interrompus : aucun fichier de réglages $station/ventorel.ini"
check "systemd waits for the relay's word and its watchdog" \
  [ "$(property "$unit" Type) $(property "$unit" WatchdogUSec)" = "notify 1min" ]
check "the session's LC_TIME reaches the relay" grep -qw LC_TIME=C.UTF-8 <<< "$(property "$unit" Environment)"

say "write ventorel.ini from the example"
as_owner "install -m 600 /usr/share/doc/ventorel-service/examples/ventorel.ini '$station/ventorel.ini' &&
  sed -i 's|^adresse=.*|adresse=http://127.0.0.1:$port|; s|^controle=.*|controle=http://127.0.0.1:$monitor_port/ping/walk|;
    s|^alerte=.*|alerte=json://127.0.0.1:$monitor_port/alerte|' '$station/ventorel.ini'"
check "a settings file written after the start is read within seconds" waits_for 50 posted_more_than 0
check "the status says the reading arrived" waits_for 25 status_says "$unit" "reçu par le serveur (200)"
check "the journal says which settings changed" \
  journal_has "$unit" 5 "ventorel-service : réglages modifiés dans $station/ventorel.ini : adresse, controle, alerte."
check "the dead man's switch hears of the reading" waits_for 50 monitor_got /ping/walk

say "an outage across a restart"
kill "$server"
wait "$server" 2> /dev/null || true
as_owner "systemctl --user restart '$unit'"
check "a post the server cannot take starts an outage in the journal" \
  journal_has "$unit" 4 " relevés interrompus : serveur injoignable"
check "the dead man's switch is failed" waits_for 50 monitor_got /ping/walk/fail
check "the unit's apprise sends the outage's alert" \
  waits_for 100 monitor_got "alerte : Ventorel (station météo) : relevés interrompus"
python3 "$repo/tools/demo_server.py" --port "$port" --port-file "$scratch/port-again" --record "$scratch/posts" &
server=$!
waits_for 50 test -s "$scratch/port-again"
as_owner "systemctl --user restart '$unit'"
# The reading lost at the outage's start arrives at its end: none is lost.
check "the next process ends it" waits_for 25 journal_says_times "$unit" 5 " relevés rétablis après " 2
# The first return was the settings file's, written after the start.
check "Apprise tells of the return too" waits_for 100 monitor_count_is "alerte : Ventorel (station météo) : relevés rétablis" 2
check "and the dead man's switch is up again" waits_for 50 last_ping_is /ping/walk
check "no ping or alert failed" no_remote_trouble "$unit"
check "what the journal remembers is kept in the unit's state folder, for its owner alone" \
  [ "$(as_owner 'stat -c %a ~/.config/ventorel/*.journal')" = 600 ]
journal "$unit" 4 | sed 's/^/   warning: /'
journal "$unit" 5 | grep -v modifi | sed 's/^/   notice:  /'
monitored | sed 's/^/   monitor: /'
echo "   status: $(property "$unit" StatusText)"

say "a second instance for the same folder waits, and says which unit relays"
as_owner "ln -s 'station météo' ~/lien && systemctl --user start \"\$(systemd-escape --path --template=ventorel-service@.service ~/lien)\""
link_unit=$(unit_of "$home/lien")
waits_for 25 status_says "$link_unit" "$unit" || true
check "the waiting status names the unit as systemctl does, as the journal does" \
  status_is_journal_line "$link_unit"
as_owner "systemctl --user stop '$link_unit'"

say "the station moves; its instance restarts"
as_owner "mv '$station' '$moved'"
as_owner "systemctl --user restart '$unit'" || true
waits_for 100 has_ended "$unit" || true
check "a start whose folder is gone fails once, and is not tried again" \
  [ "$(property "$unit" ActiveState) $(property "$unit" NRestarts) $(property "$unit" ExecMainStatus)" = "failed 0 3" ]
check "its own error line names the folder and the command that moves it" journal_has "$unit" 3 \
  "ventorel-service : le dossier $station est introuvable. Si la station a été déplacée : ventorel-service-enable NOUVEAU_DOSSIER"
new_unit=$(unit_of "$moved")
# Through a link: the instance names the folder itself.
as_owner "ln -s station ~/meteo && ventorel-service-enable ~/meteo" > "$scratch/said"
check "enabling the new place replaces the old instance" grep -qxF "Remplacé : $unit, dont le dossier est maintenant $moved" "$scratch/said"
check "exactly one instance is enabled, the new place's" [ "$(enabled_instances)" = "$new_unit" ]
before=$(posts)
check "the new instance relays" waits_for 50 posted_more_than "$before"
check "--disable takes a folder that is gone" as_owner "ventorel-service-enable --disable '$station'"
relay_pid=$(main_pid "$new_unit")
as_owner "LC_TIME=POSIX ventorel-service-enable '$moved'" > /dev/null
check "enabling again carries the session's new locale" grep -qw LC_TIME=POSIX <<< "$(property "$new_unit" Environment)"
check "and leaves its relay running" [ "$(main_pid "$new_unit")" = "$relay_pid" ]

say "reboot"
before=$(posts)
power_off
python3 -c 'import json, sys, time
last = max(r["time"] for r in map(json.loads, open(sys.argv[1])) if r["path"].startswith("/ping/"))
print("   the last ping came %.1f s before the board went down" % (time.time() - last))' "$scratch/monitor"
boot
check "after a reboot the enabled instance relays again" waits_for 100 posted_more_than "$before"
check "and it alone" [ "$(property "$unit" ActiveState) $(enabled_instances)" = "inactive $new_unit" ]

say "upgrade"
waits_for 25 is_state "$new_unit" active
old_pid=$(main_pid "$new_unit")
# A second station's relay, started by hand and not enabled, posting elsewhere.
other_unit=$(unit_of "$home/autre")
as_owner "mkdir ~/autre && cp '$moved/history.dat' ~/autre/ &&
  printf '[serveur]\nadresse=http://127.0.0.1:$monitor_port\n' > ~/autre/ventorel.ini && systemctl --user start '$other_unit'"
dpkg-deb -R "$deb" "$scratch/newer"
sed -i 's/^Version: .*/&+1/' "$scratch/newer/DEBIAN/control"
# A newer unit, which the relays must run under.
sed -i 's/^Description=.*/& (nouvelle version)/' "$scratch/newer/usr/lib/systemd/user/ventorel-service@.service"
dpkg-deb -b --root-owner-group "$scratch/newer" "$root/root/newer.deb" > /dev/null
waits_for 50 status_says "$new_unit" "reçu par le serveur" || true
before=$(posts)
in_container apt-get install -y -q /root/newer.deb > "$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; exit 1; }
waits_for 50 posted_more_than "$before" || true
new_pid=$(main_pid "$new_unit")
# Its post answered: a second one would have come with it.
waits_for 50 status_says "$new_unit" "reçu par le serveur" || true
echo "   PID $old_pid → $new_pid, /proc/$new_pid/exe → $(in_container readlink "/proc/$new_pid/exe")"
check "an upgrade restarts the relay on the new program" runs_installed_program "$new_pid"
check "in a new process" [ "$old_pid" != "$new_pid" ]
check "the restart posts the start's reading once" [ "$(posts)" = $((before + 1)) ]
check "under the newer unit" grep -q ' (nouvelle version)$' <<< "$(property "$new_unit" Description)"
check "a relay started by hand runs on the new program too" runs_installed_program "$(main_pid "$other_unit")"
as_owner "systemctl --user stop '$other_unit'"

say "what systemd thinks of the unit's exposure"
check "the unit's exposure is 4.0 or lower" exposed_little "$new_unit"

say "another root's removal and configuration"
relay_pid=$(main_pid "$new_unit")
in_container env DPKG_ROOT=/var/tmp/another-root sh -c \
  '/var/lib/dpkg/info/ventorel-service.prerm remove && /var/lib/dpkg/info/ventorel-service.postinst configure 1.2.0'
check "dpkg's scripts for a system made under DPKG_ROOT leave this one's relays alone" \
  [ "$(main_pid "$new_unit")" = "$relay_pid" ]

say "a removal that fails"
# What dpkg runs when a removal fails after the package's prerm.
in_container /var/lib/dpkg/info/ventorel-service.prerm remove
check "the removal's first step stops the relays" relays_stopped "$new_unit"
in_container /var/lib/dpkg/info/ventorel-service.postinst abort-remove
check "and its undoing starts them again" waits_for 50 loaded_and_active "$new_unit"

say "remove, install again"
in_container apt-get remove -y -q ventorel-service > "$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; exit 1; }
check "removing the package stops every relay" relays_stopped "$new_unit"
check "and its status says when, and the station's time of the last reading received" status_says "$new_unit" "; dernier relevé reçu "
check "the owner's manager forgets the removed unit" [ "$(property "$new_unit" LoadState)" = not-found ]
in_container apt-get install -y -q "/root/$(basename "$deb")" > "$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; exit 1; }
check "installing again loads the unit and starts the enabled relay" waits_for 50 loaded_and_active "$new_unit"
as_owner "ventorel-service-enable --disable '$moved'" > /dev/null

say "a station folder installed from the build"
folder="$home/relais maison"
cmake --install "$repo/build" --prefix "$root$folder" > /dev/null
"$repo/build/ventorel_make_history" "$root$folder/history.dat" 20 --ending-now
sed -i "s|^adresse=.*|adresse=http://127.0.0.1:$port|" "$root$folder/ventorel.ini"
in_container chown -R "$owner:" "$folder"
folder_unit=$(systemd-escape --path --template=ventorel-folder@.service "$folder")
before=$(posts)
as_owner "'$folder/install-desktop-entry.sh' --service" > "$scratch/said"
check "its enabling says Activé" grep -qxF "Activé : $folder_unit" "$scratch/said"
check "its relay posts" waits_for 50 posted_more_than "$before"
check "as hardened as the package's" exposed_little "$folder_unit"
# Moved while its relay runs, which follows it; then enabled at its new place.
as_owner "mv '$folder' '$home/relais'"
before=$(posts)
as_owner "'$home/relais/install-desktop-entry.sh'" > "$scratch/said"
moved_unit=$(systemd-escape --path --template=ventorel-folder@.service "$home/relais")
check "run again from its new place, it replaces the old instance" \
  grep -qxF "Remplacé : $folder_unit, dont le dossier est maintenant $home/relais" "$scratch/said"
check "which it stopped" is_state "$folder_unit" inactive
check "whose relay posts from there" waits_for 50 posted_more_than "$before"
as_owner "systemctl --user start '$folder_unit'" || true
waits_for 100 has_ended "$folder_unit" || true
check "the old place, gone, fails once, and is not tried again" \
  [ "$(property "$folder_unit" ActiveState) $(property "$folder_unit" NRestarts)" = "failed 0" ]
check "and it alone" [ "$(enabled_instances ventorel-folder@)" = "$moved_unit" ]

power_off
checks_end walk
