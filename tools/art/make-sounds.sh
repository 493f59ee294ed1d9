#!/usr/bin/env bash
# Writes the app's sound clips (16-bit WAV) into the folder given, with sox and espeak-ng.
set -euo pipefail
out="$1"
mkdir -p "$out" "$out/Hotspots"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
s() { sox -q -V1 "$@"; }

# Interface: a short soft tick and a brighter confirm.
s -n -r 48000 -c 1 "$out/Click.wav" synth 0.05 sine 1800 fade q 0.002 0.05 0.045 gain -6
s -n -r 48000 -c 1 "$out/Confirm.wav" synth 0.18 sine 880:1320 fade q 0.005 0.18 0.12 gain -8

# Ambient ocean: brown noise swelling like waves, low-passed, 12 s so it loops unnoticed.
s -n -r 48000 -c 2 "$tmp/noise.wav" synth 12 brownnoise synth 12 sine amod 0.12 60 lowpass 900 gain -4
s "$tmp/noise.wav" "$out/AmbientOcean.wav" fade t 0.5 12 0.5

# Music loop: a slow arpeggio over a drone, 8 s.
notes=(220 277.18 329.63 440 329.63 277.18 246.94 329.63)
parts=()
for i in "${!notes[@]}"; do
  s -n -r 48000 -c 1 "$tmp/n$i.wav" synth 1 pluck "${notes[$i]}" fade q 0.01 1 0.6 gain -10
  parts+=("$tmp/n$i.wav")
done
s "${parts[@]}" "$tmp/arp.wav"
s -n -r 48000 -c 1 "$tmp/drone.wav" synth 8 sine 110 sine 165 fade q 1 8 1 gain -18
s -m "$tmp/arp.wav" "$tmp/drone.wav" -c 2 "$out/MusicLoop.wav" gain -n -3

# Cues: a low rising pulse for the shark, bubbles for the diver.
s -n -r 48000 -c 1 "$out/SharkCue.wav" synth 1.5 square 55:82 lowpass 400 tremolo 4 80 fade q 0.05 1.5 0.4 gain -6
s -n -r 48000 -c 1 "$out/DiverCue.wav" synth 1.2 sine 600:1400 tremolo 18 90 fade q 0.02 1.2 0.3 gain -10
# A second shark pulse, lower and longer, and the diver's breath through the regulator.
s -n -r 48000 -c 1 "$out/SharkCue2.wav" synth 2 square 41:62 lowpass 300 tremolo 3 80 fade q 0.1 2 0.6 gain -6
s -n -r 48000 -c 1 "$out/DiverBreath.wav" synth 1.6 pinknoise bandpass 1200 600 tremolo 0.7 100 fade q 0.3 1.6 0.5 gain -12

# The habitat's narration.
espeak-ng -v en-gb -s 145 -w "$tmp/habitat.wav" \
  "Welcome to the sea floor. Look at a plastic bag to take it out of the water, and look around to discover the ocean."
s "$tmp/habitat.wav" -r 48000 -c 1 "$out/HabitatNarration.wav"

# One spoken line per anatomy hotspot, named after the part.
say() { espeak-ng -v en-gb -s 150 -w "$tmp/say.wav" "$2"; s "$tmp/say.wav" -r 48000 -c 1 "$out/Hotspots/$1.wav"; }
say Whale_Eye "The humpback's eye is about the size of a grapefruit."
say Whale_Blowhole "Two blowholes on top of the head let the whale breathe at the surface."
say Whale_PectoralFin "Humpbacks have the longest flippers of any whale, up to a third of their body."
say Whale_DorsalFin "The small dorsal fin sits on a hump, which gives the humpback its name."
say Whale_TailFluke "Every fluke has its own pattern, like a fingerprint."
say Whale_Mouth "Baleen plates in the mouth sieve krill and small fish from the water."
say Shark_Eye "A shark sees well in dim light, thanks to a mirror layer behind the eye."
say Shark_Gills "Water flows over five gill slits, where oxygen passes into the blood."
say Shark_PectoralFin "Stiff pectoral fins lift the shark like the wings of a plane."
say Shark_DorsalFin "The tall dorsal fin keeps the shark from rolling as it swims."
say Shark_TailFin "Side to side beats of the tail fin drive the shark forward."
say Shark_Mouth "Rows of teeth wait behind the front ones, ready to replace them."
