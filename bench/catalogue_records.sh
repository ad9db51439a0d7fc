# Sourced by the bench scripts that fill the demo catalogue.

# records COUNT: COUNT library records of group 1 (the pool's first category),
# one bar each, with names of their own (12 items a record, CR LF), to be
# appended to the catalogue.
records() {
  awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; ++i) {
      name = sprintf("Bench %07d", (i * 7919) % n)
      printf "%d\r\n0\r\n\"%s$C\"\r\n0\r\n75600\r\n\"%s\"\r\n\"\"\r\n1\r\n1\r\n\"\"\r\n0\r\n\"\"\r\n", 21500 + i % 15000, name, name
    }
  }'
}
