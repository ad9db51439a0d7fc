# Sourced by the bench scripts that need a long sound file of their own.

# A 32-bit number as its four bytes, lowest first.
le32() {
  # shellcheck disable=SC2059
  printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)))"
}
# write_wave SECONDS FILE [RATE]: a plain 44-byte header of 16-bit stereo
# at RATE (default 44.1 kHz), then noise; at 44.1 kHz the program takes the
# file as it is, at another rate it converts it first.
write_wave() {
  local rate=${3:-44100}
  local bytes=$(($1 * rate * 4))
  {
    printf 'RIFF'; le32 $((bytes + 36)); printf 'WAVEfmt '; le32 16
    printf '\x01\x00\x02\x00'; le32 "$rate"; le32 $((rate * 4)); printf '\x04\x00\x10\x00'
    printf 'data'; le32 "$bytes"
    head -c "$bytes" /dev/urandom
  } >"$2"
}
