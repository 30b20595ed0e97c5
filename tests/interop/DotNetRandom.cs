// The runtime's own System.Random and Guid, as the reference for engine::ShuffleRandom and
// engine::Guid. Prints one line per sequence: "<seed> <kind> <values...>", doubles as the decimal
// of their 64-bit pattern so the comparison is exact; then "guid <text> <hash> <bytes>" lines.
using System;
using System.Text;

static class DotNetRandom {
    const int Count = 60;

    delegate string Draw(Random r, int i);

    static void Sequence(int seed, string kind, Draw draw) {
        var r = new Random(seed);
        var sb = new StringBuilder();
        sb.Append(seed).Append(' ').Append(kind);
        for (int i = 0; i < Count; i++) sb.Append(' ').Append(draw(r, i));
        Console.WriteLine(sb.ToString());
    }

    static string Bits(double d) {
        return BitConverter.DoubleToInt64Bits(d).ToString();
    }

    static string Hex(byte[] bytes) {
        var sb = new StringBuilder();
        foreach (byte b in bytes) sb.Append(b.ToString("x2"));
        return sb.ToString();
    }

    static void Main() {
        int[] seeds = { 0, 1, 42, -1, 12345, int.MaxValue, int.MinValue, int.MinValue + 1, -42, 161803398, -161803398, 2147483646 };
        foreach (int seed in seeds) {
            Sequence(seed, "next", (r, i) => r.Next().ToString());
            Sequence(seed, "next10", (r, i) => r.Next(10).ToString());
            Sequence(seed, "next0", (r, i) => r.Next(0).ToString());
            Sequence(seed, "nextmax", (r, i) => r.Next(int.MaxValue).ToString());
            Sequence(seed, "range", (r, i) => r.Next(-5, 7).ToString());
            Sequence(seed, "empty", (r, i) => r.Next(3, 3).ToString());
            Sequence(seed, "wide", (r, i) => r.Next(int.MinValue, int.MaxValue).ToString());
            Sequence(seed, "wide31", (r, i) => r.Next(-1, int.MaxValue).ToString());
            Sequence(seed, "double", (r, i) => Bits(r.NextDouble()));
            // The calls share one state: a mix catches a draw that consumes the wrong number of steps.
            Sequence(seed, "mixed", (r, i) => {
                switch (i % 5) {
                case 0: return r.Next().ToString();
                case 1: return r.Next(100).ToString();
                case 2: return Bits(r.NextDouble());
                case 3: return r.Next(-1000, 1000).ToString();
                default: return r.Next(int.MinValue, int.MaxValue).ToString();
                }
            });
        }

        string[] guids = {
            "00000000-0000-0000-0000-000000000000", "ffffffff-ffff-ffff-ffff-ffffffffffff",
            "01234567-89ab-cdef-0123-456789abcdef", "80000000-8000-8000-8000-800000000080",
            "7fffffff-7fff-7fff-7f7f-7f7f7f7f7f7f", "c9a646d3-9c61-4cb7-bfcd-ee2522c8f633",
        };
        foreach (string s in guids) {
            var g = new Guid(s);
            Console.WriteLine("guid " + g.ToString() + " " + g.GetHashCode() + " " + Hex(g.ToByteArray()));
        }
        for (int i = 0; i < 20; i++) {
            var g = Guid.NewGuid();
            Console.WriteLine("guid " + g.ToString() + " " + g.GetHashCode() + " " + Hex(g.ToByteArray()));
        }
    }
}
