# Sourced by the benchmarks: start_sound_server DIR starts a private
# PulseAudio whose one sink, "bench", is a null sink at 48 kHz, suspended
# once nothing has played to it for 5 s as a desktop's server does, keeping its
# files in DIR; it exports PULSE_SERVER (and HOME, for the clients' own
# files) so that every player started after it plays there, and sets
# sound_server_pid. The caller ends it.
start_sound_server() {
  mkdir -p "$1/pulse"
  export HOME="$1" PULSE_RUNTIME_PATH="$1/pulse" PULSE_STATE_PATH="$1/pulse"
  pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
    --use-pid-file=no --log-target=file:"$1/pulse.log" \
    -L "module-null-sink sink_name=bench rate=48000" \
    -L "module-suspend-on-idle" \
    -L "module-native-protocol-unix socket=$1/pulse/native auth-anonymous=1" &
  sound_server_pid=$!
  export PULSE_SERVER="unix:$1/pulse/native"
  for ((i = 0; i < 100; i++)); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "the sound server did not start (see $1/pulse.log)" >&2
  return 1
}
