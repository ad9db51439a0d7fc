#!/usr/bin/env python3
"""The walk's ear: what it takes from a sound file the program wrote against the step log's `played` lines."""
import importlib.machinery
import importlib.util
import os
import struct
import sys
import tempfile
import unittest
import wave

WALK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "walk")
loader = importlib.machinery.SourceFileLoader("walk", WALK)
found = importlib.util.spec_from_loader("walk", loader)
walk = importlib.util.module_from_spec(found)
loader.exec_module(walk)

RATE = 44100


def sound_file(folder, stretches, frames=RATE):
    """A 16-bit stereo file of `frames` frames, silent but for (first, count, value) stretches."""
    samples = [0] * (frames * 2)
    for first, count, value in stretches:
        for i in range(first, min(first + count, frames)):
            samples[i * 2] = samples[i * 2 + 1] = value
    path = os.path.join(folder, "out.wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack(f"<{len(samples)}h", *samples))
    return walk.Sound(path)


def played(frame, frames=22050, alone=True, heard=0.0, silent=0, beat=4.0):
    return walk.Played(f"played 7 {frame} {beat:.6f} 18900.000000 {frames} {'alone' if alone else 'mixed'} "
                       f"0.750000 {heard:.6f} {silent}")


class HeardTest(unittest.TestCase):
    def test_starts_against_the_sound(self):
        start = 10000
        cases = [
            # what sounds in the file, the start told, whether it is a fault
            ("a clip's sound at the start", [(start, 5000, 3000)], played(start, heard=0.05), False),
            ("a clip's sound 2 ms in", [(start + 88, 5000, 3000)], played(start, heard=0.05), False),
            ("a clip heard a bar late", [(start + 75600, 5000, 3000)], played(start, heard=0.05), True),
            ("a clip heard too softly", [(start, 5000, 300)], played(start, heard=0.05), True),
            ("nothing at all where a clip starts", [], played(start, heard=0.05), True),
            ("no clip, nothing heard", [], played(start, silent=4410), False),
            ("no clip, a sound 50 ms in", [(start + 2205, 100, 900)], played(start, silent=4410), True),
            ("no clip, the last sound just before the start", [(0, start, 900)], played(start, silent=4410), False),
            ("a clip 50 ms in, heard there", [(start + 2205, 100, 900)], played(start, silent=2205), False),
            ("no clip, and a pad beside the song", [(start + 100, 100, 900)],
             played(start, alone=False, silent=4410), False),
            ("no clip, the one-bit rounding of silence", [(start, 4410, 1)], played(start, silent=4410), False),
            ("stopped after 1 ms: too short to judge", [], played(start, frames=44, heard=0.05), False),
            ("stopped after 10 ms, a sound after that", [(start + 441, 100, 900)],
             played(start, frames=441, silent=4410), False),
            ("nothing known of the start", [(start + 100, 100, 900)], played(start), False),
            ("a start past the file's end", [], played(RATE + 10, heard=0.05, silent=4410), False),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for what, stretches, start_told, fault in cases:
                with self.subTest(what):
                    faults = walk.heard_faults([start_told], sound_file(folder, stretches))
                    self.assertEqual(bool(faults), fault, faults)
                    if faults:
                        self.assertEqual(faults[0][0], 7)
                        self.assertIn("bar 2", faults[0][1])

    def test_a_line_other_than_a_start_is_passed_over(self):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "steps")
            with open(log, "w") as f:
                f.write("step 3 MAIN ok\nplayed 3 100 0.000000 18900.000000 22050 alone 0.750000 0.100000 0\n"
                        "played 4 garbled\nsong 4 0123456789abcdef\n")
            told = walk.read_played(log)
            self.assertEqual([(p.command, p.frame, p.beat, p.frames, p.alone, p.heard) for p in told],
                             [(3, 100, 0.0, 22050, True, 0.1)])

    def test_the_first_frame_that_differs(self):
        cases = [([1, 2, 3, 4], [1, 2, 3, 4], None), ([1, 2, 3, 4], [1, 2, 3, 5], 1), ([0, 1], [1, 1], 0),
                 ([1, 2, 3, 4], [1, 2], None)]
        for a, b, at in cases:
            with self.subTest(a=a, b=b):
                self.assertEqual(walk.first_difference(a, b), at)


if __name__ == "__main__":
    sys.argv[1:] = []
    unittest.main()
