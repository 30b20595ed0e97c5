// Prints what the runtime's own System.DateTime answers for a table of questions read from stdin,
// one answer line per question line, so a test can hold our engine::DateTime against it.
//
//   oa TICKS            -> ToOADate as double bits (hex) or ERR, the float mirror's bits, and the
//                          ticks the float mirror reads back as (or ERR); then the "R" text
//   from BITS           -> FromOADate(double from hex bits).Ticks or ERR, then the same for the
//                          double narrowed to float and widened again
//   parts TICKS         -> Year Month Day Hour Minute Second Millisecond DayOfWeek DayOfYear
//   mk Y M D h m s ms   -> new DateTime(...).Ticks or ERR
//   months TICKS N      -> AddMonths(N).Ticks or ERR
//   days TICKS BITS     -> AddDays(double from hex bits).Ticks or ERR
//   rfc TICKS           -> Parse(ToString("R")) adjusted to UTC, its Ticks, then the "R" text
//   exact PATTERN<TAB>TEXT -> ParseExact(TEXT, PATTERN).Ticks or ERR (invariant culture)
//   fmt TICKS<TAB>PATTERN  -> ToString(PATTERN) (invariant culture)
//   span TICKS          -> Days Hours Minutes Seconds Milliseconds, then the bits of TotalDays,
//                          TotalHours, TotalMinutes, TotalSeconds, TotalMilliseconds
using System;
using System.Globalization;

static class OaDates {
    static string Bits(double d) { return BitConverter.DoubleToInt64Bits(d).ToString("x16"); }
    static string FloatBits(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
    static double FromBits(string hex) { return BitConverter.Int64BitsToDouble(Convert.ToInt64(hex, 16)); }

    static string FromOA(double d) {
        try { return DateTime.FromOADate(d).Ticks.ToString(); } catch (ArgumentException) { return "ERR"; }
    }

    static string Answer(string line) {
        var inv = CultureInfo.InvariantCulture;
        int space = line.IndexOf(' ');
        string verb = space < 0 ? line : line.Substring(0, space);
        string rest = space < 0 ? "" : line.Substring(space + 1);
        string[] a = rest.Split(' ');
        switch (verb) {
        case "oa": {
            var dt = new DateTime(long.Parse(a[0]));
            double d;
            try { d = dt.ToOADate(); } catch (OverflowException) { return "ERR"; }
            float f = (float)d;
            return Bits(d) + " " + FloatBits(f) + " " + FromOA((double)f) + " " + d.ToString("R", inv);
        }
        case "from": {
            double d = FromBits(a[0]);
            float f = (float)d;
            return FromOA(d) + " " + FromOA((double)f);
        }
        case "parts": {
            var dt = new DateTime(long.Parse(a[0]));
            return dt.Year + " " + dt.Month + " " + dt.Day + " " + dt.Hour + " " + dt.Minute + " " + dt.Second + " " +
                   dt.Millisecond + " " + (int)dt.DayOfWeek + " " + dt.DayOfYear;
        }
        case "mk":
            try {
                return new DateTime(int.Parse(a[0]), int.Parse(a[1]), int.Parse(a[2]), int.Parse(a[3]), int.Parse(a[4]),
                                    int.Parse(a[5]), int.Parse(a[6])).Ticks.ToString();
            } catch (ArgumentOutOfRangeException) { return "ERR"; }
        case "months":
            try { return new DateTime(long.Parse(a[0])).AddMonths(int.Parse(a[1])).Ticks.ToString(); }
            catch (ArgumentOutOfRangeException) { return "ERR"; }
        case "days":
            try { return new DateTime(long.Parse(a[0])).AddDays(FromBits(a[1])).Ticks.ToString(); }
            catch (ArgumentOutOfRangeException) { return "ERR"; }
        case "rfc": {
            string r = new DateTime(long.Parse(a[0])).ToString("R", inv);
            var back = DateTime.Parse(r, inv, DateTimeStyles.AdjustToUniversal);
            return back.Ticks + " " + (int)back.Kind + " " + r;
        }
        case "exact": {
            string[] pt = rest.Split('\t');
            DateTime dt;
            if (!DateTime.TryParseExact(pt[1], pt[0], inv, DateTimeStyles.None, out dt)) return "ERR";
            return dt.Ticks.ToString();
        }
        case "fmt": {
            string[] tp = rest.Split('\t');
            return new DateTime(long.Parse(tp[0])).ToString(tp[1], inv);
        }
        case "span": {
            var s = new TimeSpan(long.Parse(a[0]));
            return s.Days + " " + s.Hours + " " + s.Minutes + " " + s.Seconds + " " + s.Milliseconds + " " +
                   Bits(s.TotalDays) + " " + Bits(s.TotalHours) + " " + Bits(s.TotalMinutes) + " " +
                   Bits(s.TotalSeconds) + " " + Bits(s.TotalMilliseconds);
        }
        default: return "UNKNOWN " + verb;
        }
    }

    static void Main() {
        string line;
        while ((line = Console.In.ReadLine()) != null) {
            if (line.Length == 0) continue;
            Console.Out.WriteLine(Answer(line));
        }
    }
}
