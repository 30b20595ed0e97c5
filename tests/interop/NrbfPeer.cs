// The save-file peer: Mono's BinaryFormatter on a class graph of the same shape as
// tests/support/NrbfTestRecord.h, building the same sample value for value.
//
//   mono NrbfPeer.exe interop OURS.bin MONO.bin ENTRIES
//       writes BinaryFormatter's form of Sample(ENTRIES) to MONO.bin (and, under this program's own
//       library name, to MONO.bin.plain), then prints two lines: the
//       canonical dump of Sample(ENTRIES) and the dump of what BinaryFormatter reads from OURS.bin
//       (or "ERROR: ..." when it cannot).
//   mono NrbfPeer.exe bench ENTRIES ITERATIONS [OURS.bin]
//       times BinaryFormatter after a warm-up and prints serialize_ns=, deserialize_ns= (per
//       operation) and, given OURS.bin, deserialize_ours_ns=.
//
// Our classes must appear to live in the library "Assembly-CSharp"; a binder renames this
// program's assembly both ways, since the build names the assembly after the file.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using System.Text.RegularExpressions;

public class NrbfTest {
    public enum Place { Village = 0, City = 1, Mountain = 2, Blimp = 3 }
    [Flags] public enum Perks { None = 0, Fast = 1, Lucky = 2, Rich = 4 }

    [Serializable] public class Inner {
        public string name;
        public int quantity;
        public DateTime when;
        public float weight;
        public Inner() {}
        public Inner(string n, int q, DateTime w, float wt) { name = n; quantity = q; when = w; weight = wt; }
    }

    public class Characters {
        [Serializable] public class Condition {
            public string conditionName;
            public float dateFulfilled;
            public int expiryDays;
            public Condition() {}
            public Condition(string n, float d, int e) { conditionName = n; dateFulfilled = d; expiryDays = e; }
        }
        [Serializable] public struct CharacterSave {
            public string name;
            public int friendshipLevel;
            public bool virginBroke;
            public List<string> conditionsFulfilled;
            public List<Condition> conditions;
            public float lastTalkOA;
        }
    }

    [Serializable] public class Save {
        public bool flag;
        public byte small;
        public int count;
        public long big;
        public float ratio;
        public double precise;
        public DateTime plainTime;
        public DateTime utcTime;
        public DateTime localTime;
        public Place place;
        public Perks perks;
        public string name;
        public string missingText;
        public string emptyText;
        public string repeatA;
        public string repeatB;
        public Inner child;
        public Inner noChild;
        public Characters.CharacterSave best;
        public List<Inner> items;
        public List<Inner> emptyItems;
        public List<Inner> nullItems;
        public List<Characters.CharacterSave> charSave;
        public List<string> tags;
        public List<int> numbers;
        public List<float> ratios;
        public List<Place> visited;
        public int[] stats;
        public bool[] sold;
        public int[] noStats;
        public Inner[] shelf;
        public string[] labels;
        public int deaths;
        public bool Free = true;
        public int lastDiaryPage = -1;
    }
}

class LibraryBinder : SerializationBinder {
    const string GameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static readonly Assembly Self = typeof(NrbfTest).Assembly;
    static readonly Regex GameLibraryPattern = new Regex(@"Assembly-CSharp(, Version=[^,\]]*)?(, Culture=[^,\]]*)?(, PublicKeyToken=[^,\]]*)?");

    public override void BindToName(Type type, out string assemblyName, out string typeName) {
        assemblyName = type.Assembly == Self ? GameLibrary : null;
        typeName = type.FullName.Contains(Self.FullName) ? type.FullName.Replace(Self.FullName, GameLibrary) : null;
    }

    public override Type BindToType(string assemblyName, string typeName) {
        string asm = GameLibraryPattern.Replace(assemblyName, Self.FullName);
        string name = GameLibraryPattern.Replace(typeName, Self.FullName);
        return Type.GetType(name + ", " + asm, true);
    }
}

static class Peer {
    const long Base = 638000000000000000L;
    const long Hour = 36000000000L;

    static NrbfTest.Save Sample(int entries) {
        var s = new NrbfTest.Save();
        s.flag = true;
        s.small = 200;
        s.count = -123456;
        s.big = -9000000000L;
        s.ratio = 0.1f;
        s.precise = 45000.123456789;
        s.plainTime = new DateTime(Base + 1, DateTimeKind.Unspecified);
        s.utcTime = new DateTime(Base + 2 * Hour, DateTimeKind.Utc);
        s.localTime = new DateTime(Base + 3 * Hour + 7, DateTimeKind.Local);
        s.place = NrbfTest.Place.Blimp;
        s.perks = NrbfTest.Perks.Fast | NrbfTest.Perks.Rich;
        s.name = "Zuvi's Shop \u00fc \u65e5\u672c";
        s.emptyText = "";
        s.repeatA = "carrot";
        s.repeatB = "carrot";
        s.child = new NrbfTest.Inner("child", 7, new DateTime(Base, DateTimeKind.Utc), 2.5f);
        s.best.name = "Best";
        s.best.friendshipLevel = 99;
        s.best.virginBroke = true;
        s.best.conditions = new List<NrbfTest.Characters.Condition> { new NrbfTest.Characters.Condition("met", 1.5f, 3) };
        s.best.lastTalkOA = 44000.5f;
        s.items = new List<NrbfTest.Inner>();
        s.emptyItems = new List<NrbfTest.Inner>();
        s.charSave = new List<NrbfTest.Characters.CharacterSave>();
        s.tags = new List<string>();
        s.numbers = new List<int>();
        s.ratios = new List<float>();
        s.visited = new List<NrbfTest.Place>();
        for (int i = 0; i < entries; ++i) {
            var kind = (DateTimeKind)(i % 3);
            s.items.Add(new NrbfTest.Inner("item" + i, i * 7 - 3, new DateTime(Base + i * Hour, kind), (float)i / 3.0f));
            var c = new NrbfTest.Characters.CharacterSave();
            c.name = "char" + (i % 50);
            c.friendshipLevel = i % 101;
            c.virginBroke = i % 2 == 1;
            if (i % 4 == 0) {
                c.conditions = new List<NrbfTest.Characters.Condition>();
                c.conditions.Add(new NrbfTest.Characters.Condition("talked", (float)i + 0.25f, i % 5));
                c.conditions.Add(new NrbfTest.Characters.Condition("carrot", (float)i * 2.0f, 0));
            }
            c.lastTalkOA = 44000.0f + (float)i;
            s.charSave.Add(c);
            s.tags.Add(i % 3 == 0 ? "carrot" : "tag" + i);
            s.numbers.Add(i * i - 50);
            s.ratios.Add((float)i * 0.5f);
            s.visited.Add((NrbfTest.Place)(i % 4));
        }
        s.stats = new int[] { 5, 1, 1, 1, 1, 1, 1, 20 };
        s.sold = new bool[] { true, false, true };
        s.shelf = new NrbfTest.Inner[] { new NrbfTest.Inner("shelf0", 1, new DateTime(Base, DateTimeKind.Local), 0.75f), null, null,
                                         new NrbfTest.Inner("carrot", 2, new DateTime(), -1.0f) };
        s.labels = new string[] { "a", "", "carrot" };
        s.deaths = 3;
        s.Free = true;
        s.lastDiaryPage = 12;
        return s;
    }

    // The canonical text form of tests/support/NrbfTestRecord.h (DumpNrbfRecord).
    static void Dump(StringBuilder o, object v) {
        if (v == null) { o.Append("null"); return; }
        Type t = v.GetType();
        if (v is bool) o.Append((bool)v ? "true" : "false");
        else if (v is byte || v is int || v is long) o.Append(Convert.ToInt64(v).ToString(System.Globalization.CultureInfo.InvariantCulture));
        else if (v is float) o.Append("f").Append(BitConverter.ToInt32(BitConverter.GetBytes((float)v), 0).ToString("x8"));
        else if (v is double) o.Append("d").Append(BitConverter.DoubleToInt64Bits((double)v).ToString("x16"));
        else if (v is DateTime) {
            var d = (DateTime)v;
            o.Append("t").Append((d.Ticks | ((long)d.Kind << 62)).ToString("x16"));
        } else if (t.IsEnum) o.Append(Convert.ToInt64(v).ToString(System.Globalization.CultureInfo.InvariantCulture));
        else if (v is string) o.Append('"').Append((string)v).Append('"');
        else if (v is IList) {
            o.Append('[');
            bool first = true;
            foreach (object e in (IList)v) {
                if (!first) o.Append(',');
                first = false;
                Dump(o, e);
            }
            o.Append(']');
        } else {
            o.Append('{');
            foreach (FieldInfo f in t.GetFields(BindingFlags.Public | BindingFlags.Instance)) {
                o.Append(f.Name).Append('=');
                Dump(o, f.GetValue(v));
                o.Append(';');
            }
            o.Append('}');
        }
    }

    static string Dump(object v) {
        var o = new StringBuilder();
        Dump(o, v);
        return o.ToString();
    }

    static BinaryFormatter Formatter() {
        var f = new BinaryFormatter();
        f.Binder = new LibraryBinder();
        return f;
    }

    static byte[] Serialize(object v, BinaryFormatter f) {
        var ms = new MemoryStream();
        f.Serialize(ms, v);
        return ms.ToArray();
    }

    static object Deserialize(byte[] bytes, BinaryFormatter f) {
        return f.Deserialize(new MemoryStream(bytes));
    }

    static byte[] Serialize(object v) { return Serialize(v, Formatter()); }
    static object Deserialize(byte[] bytes) { return Deserialize(bytes, Formatter()); }

    static int Main(string[] args) {
        var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
        try {
            if (args.Length == 4 && args[0] == "interop") {
                var sample = Sample(int.Parse(args[3]));
                File.WriteAllBytes(args[2], Serialize(sample));
                // And as BinaryFormatter names this assembly when left alone.
                File.WriteAllBytes(args[2] + ".plain", Serialize(sample, new BinaryFormatter()));
                stdout.WriteLine(Dump(sample));
                try {
                    stdout.WriteLine(Dump(Deserialize(File.ReadAllBytes(args[1]))));
                } catch (Exception e) {
                    stdout.WriteLine("ERROR: " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
                }
            } else if ((args.Length == 3 || args.Length == 4) && args[0] == "bench") {
                // Its own timings use a plain formatter under this assembly's name, so the
                // renaming binder costs BinaryFormatter nothing; only our file needs it.
                var plain = new BinaryFormatter();
                var sample = Sample(int.Parse(args[1]));
                int n = int.Parse(args[2]);
                byte[] bytes = Serialize(sample, plain);
                byte[] ours = args.Length == 4 ? File.ReadAllBytes(args[3]) : null;
                for (int i = 0; i < Math.Max(10, n / 5); ++i) {
                    Serialize(sample, plain);
                    Deserialize(bytes, plain);
                    if (ours != null) Deserialize(ours);
                }
                var sw = Stopwatch.StartNew();
                for (int i = 0; i < n; ++i) Serialize(sample, plain);
                double ser = sw.Elapsed.TotalMilliseconds * 1e6 / n;
                sw.Restart();
                for (int i = 0; i < n; ++i) Deserialize(bytes, plain);
                double de = sw.Elapsed.TotalMilliseconds * 1e6 / n;
                stdout.WriteLine("bytes=" + bytes.Length);
                stdout.WriteLine("serialize_ns=" + ser.ToString("F0", System.Globalization.CultureInfo.InvariantCulture));
                stdout.WriteLine("deserialize_ns=" + de.ToString("F0", System.Globalization.CultureInfo.InvariantCulture));
                if (ours != null) {
                    sw.Restart();
                    for (int i = 0; i < n; ++i) Deserialize(ours);
                    double dO = sw.Elapsed.TotalMilliseconds * 1e6 / n;
                    stdout.WriteLine("deserialize_ours_ns=" + dO.ToString("F0", System.Globalization.CultureInfo.InvariantCulture));
                }
            } else {
                stdout.WriteLine("usage: NrbfPeer.exe interop OURS.bin MONO.bin ENTRIES | bench ENTRIES ITERATIONS [OURS.bin]");
                stdout.Flush();
                return 2;
            }
        } catch (Exception e) {
            stdout.WriteLine("ERROR: " + e);
            stdout.Flush();
            return 1;
        }
        stdout.Flush();
        return 0;
    }
}
