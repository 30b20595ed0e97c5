// The game's save record on Mono's BinaryFormatter: C# classes of the same shape as
// core/GameManagerSave.h (GameManager.Save, its 81 fields in order, and the element records under
// their owners), and the two records tests/interop/SaveInteropTest.cpp builds, value for value.
//
//   mono SavePeer.exe STEP...   where each STEP is one of
//       read FILE          what BinaryFormatter reads from FILE
//       full OUT           savetest::FullRecord(), written to OUT
//       newgame RAW OUT    GameManager::Save::NewGame(now), now given as its raw 64-bit form
//                          (ticks with the kind in the top two bits), written to OUT
//   Every step prints a line "@@ STEP" and then the record in the text form of
//   tests/core/SaveRecordDump.h ("path = value" lines), or one line "ERROR: ..." when it fails.
//   A written record goes to OUT under the library name "Assembly-CSharp" and to OUT.plain under
//   the name BinaryFormatter gives this program's assembly when left alone.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using System.Text.RegularExpressions;

public class PhotoPage {
    [Serializable] public class PhotoSave {
        public DateTime dateAchieved;
        public string fileName;
    }
}

public class DiaryPage {
    [Serializable] public class DiarySave {
        public int diaryNumber;
        public int activityNumber;
        public DateTime dateAchieved;
        public float dateAchievedOA;
        public bool isShareOver;
        public bool triggered;
    }
}

public class CubicleSleepTime {
    [Serializable] public class SleepSave {
        public string name;
        public DateTime timeDone;
        public float timedoneOA;
    }
}

public class ShopUIPage {
    [Serializable] public class ShopSave {
        public string shopName;
        public int[] shopItems;
        public bool[] itemBought;
        public float lastRolledOA;
    }
}

public class FishingScript {
    [Serializable] public class FishSave {
        public float caughtDate;
        public int item;
    }
}

public class LocalisationHelper {
    public enum Language { EN = 0, SP = 1, FR = 2, ptBR = 3, RU = 4, CNSimplified = 5, CNTaiwan = 6, JPN = 7, GER = 8, ITA = 9, KOR = 10, THAI = 11, MY = 12 }
}

public class GameManager {
    public enum Location { MushroomVillage = 0, City = 1, Yukiyama = 2, Blimp = 3, Forest = 4, Vuredudiz = 5 }

    [Serializable] public class InventoryItem {
        public string name;
        public int quantity;
    }

    [Serializable] public class Mail {
        public int MailNum;
        public int MailType;
    }

    [Serializable] public class Characters {
        [Serializable] public class Condition {
            public string conditionName;
            public float dateFulfilled;
            public int expiryDays;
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

    [Serializable] public class NonfriendableData {
        public string name;
        public float lastTalkOA;
        public Characters.Condition[] conditionsFulfilled;
    }

    [Serializable] public class Save {
        public bool noAds;
        public List<PhotoPage.PhotoSave> photoSaves;
        public bool firstLandVuredudiz;
        public bool useNewGamePackage;
        public int superFertiliser;
        public bool userSuperFertiliser;
        public DateTime fishLastDate;
        public bool fishSpeedUp;
        public DateTime vipDateTime;
        public float vipDateTimeOA;
        public int vipCard;
        public int vipMonthLocal;
        public List<string> promoCodeList;
        public int dailyPrizeNum;
        public bool collectCarrot;
        public string firstDiaryDate;
        public string SecondDiaryDate;
        public DateTime CarrotStartTime;
        public bool premiumUser;
        public DateTime FreeCarrotsShopTime;
        public DateTime CarrotsShopSuscription;
        public DateTime ShopStartTime;
        public DateTime GameStartTime;
        public DateTime activityStartTime;
        public DateTime AwayTime;
        public Location location;
        public int currentActivity;
        public int NextActivity;
        public bool Free = true;
        public bool[] itemsbought;
        public int[] ShopCurrent;
        public int[] inventory;
        public int carrots;
        public List<int> diaryNum;
        public List<string> diaryDate;
        public Mail[] savedMail;
        public int[] friendship;
        public bool[] virginBroke;
        public bool notification;
        public float volumn;
        public float sfx;
        public int happiness;
        public int hunger;
        public DateTime travelStartTime;
        public int travelTime;
        public List<CubicleSleepTime.SleepSave> savedSleep;
        public bool reviewed;
        public bool helpViewed;
        public List<InventoryItem> inventoryItems;
        public List<int> gachaCollected;
        public LocalisationHelper.Language language;
        public int fertiliser;
        public List<int> fishVirginity;
        public int tutorialProgress;
        public List<ShopUIPage.ShopSave> shopSaveStates;
        public List<DiaryPage.DiarySave> diarySaves;
        public int lastDiaryPage = -1;
        public int carrotFertilised;
        public bool trainstationOpened;
        public int dayToReview;
        public int carrotTime;
        public double carrotStartOA;
        public float gameStartOA;
        public double freeCarrotsShopOA;
        public float activityStartOA;
        public float awayTimeOA;
        public float travelTimeOA;
        public double fishLastDateOA;
        public bool cloudDisabled;
        public Location travelLocation;
        public List<FishingScript.FishSave> fishSave;
        public List<Characters.CharacterSave> charSave;
        public float dlcLastCheckOA;
        public int recyclables;
        public List<string> nonfriendablesMet;
        public List<NonfriendableData> nonfriendableData;
        public float lastCloudSaveOA;
        public int maxExploration;
        public int currExploration;
        public int[] stats;
        public int deaths;
    }
}

class LibraryBinder : SerializationBinder {
    const string GameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static readonly Assembly Self = typeof(GameManager).Assembly;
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
    // savetest::At: a present-day local moment.
    static DateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
        return new DateTime(y, mo, d, h, mi, s, ms, DateTimeKind.Local);
    }

    static DateTime FromRaw(long raw) {
        return new DateTime(raw & 0x3FFFFFFFFFFFFFFFL, (DateTimeKind)(int)((ulong)raw >> 62));
    }

    static long Raw(DateTime d) { return (long)((ulong)d.Ticks | ((ulong)d.Kind << 62)); }

    static PhotoPage.PhotoSave Photo(DateTime when, string file) {
        var p = new PhotoPage.PhotoSave(); p.dateAchieved = when; p.fileName = file; return p;
    }
    static CubicleSleepTime.SleepSave Sleep(string name, DateTime done, float oa) {
        var s = new CubicleSleepTime.SleepSave(); s.name = name; s.timeDone = done; s.timedoneOA = oa; return s;
    }
    static GameManager.InventoryItem Item(string name, int quantity) {
        var i = new GameManager.InventoryItem(); i.name = name; i.quantity = quantity; return i;
    }
    static GameManager.Mail Letter(int num, int type) {
        var m = new GameManager.Mail(); m.MailNum = num; m.MailType = type; return m;
    }
    static DiaryPage.DiarySave Diary(int num, int activity, DateTime when, float oa, bool shared, bool triggered) {
        var d = new DiaryPage.DiarySave();
        d.diaryNumber = num; d.activityNumber = activity; d.dateAchieved = when; d.dateAchievedOA = oa;
        d.isShareOver = shared; d.triggered = triggered;
        return d;
    }
    static FishingScript.FishSave Fish(float caught, int item) {
        var f = new FishingScript.FishSave(); f.caughtDate = caught; f.item = item; return f;
    }
    static GameManager.Characters.Condition Cond(string name, float when, int expiry) {
        var c = new GameManager.Characters.Condition(); c.conditionName = name; c.dateFulfilled = when; c.expiryDays = expiry; return c;
    }
    static ShopUIPage.ShopSave Shop(string name, int[] items, bool[] bought, float rolled) {
        var s = new ShopUIPage.ShopSave(); s.shopName = name; s.shopItems = items; s.itemBought = bought; s.lastRolledOA = rolled; return s;
    }

    // savetest::FullRecord (tests/core/SaveRecordDump.h), value for value.
    static GameManager.Save Full() {
        var s = new GameManager.Save();
        s.noAds = true;
        s.photoSaves = new List<PhotoPage.PhotoSave> { Photo(At(2026, 3, 1, 9, 15, 0), "photo_001.png"),
                                                       Photo(At(2026, 3, 2, 10, 0, 0, 250), "photo_002.png") };
        s.firstLandVuredudiz = true;
        s.useNewGamePackage = true;
        s.superFertiliser = 3;
        s.userSuperFertiliser = true;
        s.fishLastDate = At(2026, 12, 20, 7, 30, 15, 123);
        s.fishSpeedUp = true;
        s.vipDateTime = new DateTime(2027, 1, 15, 0, 0, 0, DateTimeKind.Utc);
        s.vipDateTimeOA = 46402.0f;
        s.vipCard = 1;
        s.vipMonthLocal = 2;
        s.promoCodeList = new List<string> { "spring_2026", "nibu", "spring_2026" };
        s.dailyPrizeNum = 17;
        s.collectCarrot = true;
        s.firstDiaryDate = "2026-01-01";
        s.SecondDiaryDate = "";
        s.CarrotStartTime = At(2026, 12, 27, 6, 0, 0);
        s.premiumUser = true;
        s.FreeCarrotsShopTime = At(2026, 12, 26, 23, 59, 59, 999);
        s.CarrotsShopSuscription = new DateTime(2026, 11, 1, 12, 0, 0);
        s.ShopStartTime = At(2025, 5, 5, 5, 5, 5);
        s.GameStartTime = At(2025, 5, 3, 5, 5, 5);
        s.activityStartTime = At(2026, 12, 27, 8, 0, 0);
        s.AwayTime = At(2026, 12, 27, 8, 29, 0);
        s.location = GameManager.Location.Vuredudiz;
        s.currentActivity = 394;
        s.NextActivity = 41;
        s.Free = false;
        s.itemsbought = new bool[] { true, false, true };
        s.ShopCurrent = new int[] { 4, 0, -1 };
        s.inventory = new int[] { int.MaxValue, int.MinValue };
        s.carrots = 123456;
        s.diaryNum = new List<int> { 1, 2, 3 };
        s.diaryDate = new List<string> { "01/02/2026", "\u80e1\u841d\u535c" };
        s.savedMail = new GameManager.Mail[] { Letter(1, 2), Letter(3, 4) };
        s.friendship = new int[] { 10, 20 };
        s.virginBroke = new bool[] { false, true };
        s.notification = true;
        s.volumn = 0.25f;
        s.sfx = 0.75f;
        s.happiness = 99;
        s.hunger = 42;
        s.travelStartTime = At(2026, 12, 27, 3, 0, 0);
        s.travelTime = 180;
        s.savedSleep = new List<CubicleSleepTime.SleepSave> { Sleep("rain_day", At(2026, 12, 25, 12, 0, 0), 46381.5f),
                                                              Sleep("never", new DateTime(), 0.0f) };
        s.reviewed = true;
        s.helpViewed = true;
        s.inventoryItems = new List<GameManager.InventoryItem> { Item("Carrot Cake", 2), Item("", 0), Item("Fishing_Rod", 1) };
        s.gachaCollected = new List<int> { 5, 9, 12 };
        s.language = LocalisationHelper.Language.MY;
        s.fertiliser = 2;
        s.fishVirginity = new List<int> { 7 };
        s.tutorialProgress = 12;
        s.shopSaveStates = new List<ShopUIPage.ShopSave> {
            Shop("Zuvi's Shop", new int[] { 1, 5, 6 }, new bool[] { false, true, false }, 46383.25f),
            Shop("City_Market", new int[] { 1, 5, 6 }, new bool[] { false, true, false }, 46383.25f) };
        s.diarySaves = new List<DiaryPage.DiarySave> { Diary(1, 37, At(2026, 1, 2, 3, 4, 5), 46024.125f, true, false),
                                                       Diary(2, 41, At(2026, 2, 3, 4, 5, 6), 46056.17f, false, true) };
        s.lastDiaryPage = 2;
        s.carrotFertilised = 1;
        s.trainstationOpened = true;
        s.dayToReview = 6;
        s.carrotTime = 3;
        s.carrotStartOA = 46383.25;
        s.gameStartOA = 46145.21f;
        s.freeCarrotsShopOA = 46382.999988425923;
        s.activityStartOA = 46383.332f;
        s.awayTimeOA = 46383.35f;
        s.travelTimeOA = 46383.125f;
        s.fishLastDateOA = 46376.3126;
        s.cloudDisabled = true;
        s.travelLocation = GameManager.Location.Yukiyama;
        s.fishSave = new List<FishingScript.FishSave> { Fish(46300.5f, 201), Fish(46301.75f, 202) };
        var zuvi = new GameManager.Characters.CharacterSave();
        zuvi.name = "Zuvi";
        zuvi.friendshipLevel = 100;
        zuvi.virginBroke = true;
        zuvi.conditionsFulfilled = new List<string> { "met_once" };
        zuvi.conditions = new List<GameManager.Characters.Condition> { Cond("gift_given", 46380.5f, 3), Cond("forever", 46000.0f, 0) };
        zuvi.lastTalkOA = 46382.5f;
        var rabbit = new GameManager.Characters.CharacterSave();
        rabbit.name = "Nibu";
        rabbit.friendshipLevel = 5;
        rabbit.conditions = new List<GameManager.Characters.Condition>();
        s.charSave = new List<GameManager.Characters.CharacterSave> { zuvi, rabbit };
        s.dlcLastCheckOA = 46000.5f;
        s.recyclables = 8;
        s.nonfriendablesMet = new List<string> { "Postman" };
        var postman = new GameManager.NonfriendableData();
        postman.name = "Postman";
        postman.lastTalkOA = (float)At(2026, 12, 24, 18, 0, 0).ToOADate();
        postman.conditionsFulfilled = new GameManager.Characters.Condition[] { Cond("letter_sent", 46380.75f, -1) };
        var nobody = new GameManager.NonfriendableData();
        nobody.name = ""; // our plain strings hold no null
        s.nonfriendableData = new List<GameManager.NonfriendableData> { postman, nobody };
        s.lastCloudSaveOA = 46383.5f;
        s.maxExploration = 31;
        s.currExploration = 4;
        s.stats = new int[] { 9, 8, 7, 6, 5, 4, 3, 2 };
        s.deaths = 3;
        return s;
    }

    // GameManager::Save::NewGame (core/GameManagerSave.cpp), value for value.
    static GameManager.Save NewGame(DateTime now) {
        var s = new GameManager.Save();
        s.CarrotStartTime = now.AddHours(-24);
        s.ShopStartTime = now;
        s.GameStartTime = now.AddHours(-48);
        s.AwayTime = now;
        s.location = GameManager.Location.MushroomVillage;
        s.currentActivity = 37;
        s.NextActivity = 37;
        s.carrots = 500;
        s.notification = true;
        s.volumn = 0.5f;
        s.sfx = 0.5f;
        s.happiness = 100;
        s.hunger = 100;
        s.inventoryItems = new List<GameManager.InventoryItem>();
        s.gachaCollected = new List<int>();
        s.language = LocalisationHelper.Language.EN;
        s.tutorialProgress = 0;
        s.shopSaveStates = new List<ShopUIPage.ShopSave> { Shop("Zuvi's Shop", new int[] { 1, 5, 6 }, new bool[3], (float)now.ToOADate()) };
        s.carrotTime = 5;
        s.fishSave = new List<FishingScript.FishSave>();
        s.charSave = new List<GameManager.Characters.CharacterSave>();
        return s;
    }

    // printf's "%a" of a double, as glibc writes it: the shortest exact hex digits.
    static string HexFloat(double d) {
        long bits = BitConverter.DoubleToInt64Bits(d);
        string sign = bits < 0 ? "-" : "";
        int exp = (int)((bits >> 52) & 0x7FF);
        long mant = bits & 0xFFFFFFFFFFFFFL;
        if (exp == 0 && mant == 0) return sign + "0x0p+0";
        string lead = exp == 0 ? "0" : "1";
        int e = exp == 0 ? -1022 : exp - 1023;
        string frac = mant.ToString("x13").TrimEnd('0');
        return sign + "0x" + lead + (frac.Length > 0 ? "." + frac : "") + "p" + (e >= 0 ? "+" : "") + e.ToString(CultureInfo.InvariantCulture);
    }

    // The text form of savetest::Dump: one "path = value" line per value, a list's size before its elements.
    static void Dump(StringBuilder o, string path, object v) {
        if (v == null) { Line(o, path, "absent"); return; }
        Type t = v.GetType();
        if (v is bool) Line(o, path, (bool)v ? "true" : "false");
        else if (v is DateTime) Line(o, path, "date-time raw " + Raw((DateTime)v).ToString(CultureInfo.InvariantCulture));
        else if (t.IsEnum) Line(o, path, "enum " + Convert.ToInt64(v).ToString(CultureInfo.InvariantCulture));
        else if (v is int || v is long || v is byte) Line(o, path, Convert.ToInt64(v).ToString(CultureInfo.InvariantCulture));
        else if (v is float) Line(o, path, HexFloat((double)(float)v));
        else if (v is double) Line(o, path, HexFloat((double)v));
        else if (v is string) Line(o, path, "\"" + (string)v + "\"");
        else if (v is IList) {
            var list = (IList)v;
            Line(o, path, "size " + list.Count.ToString(CultureInfo.InvariantCulture));
            for (int i = 0; i < list.Count; ++i) Dump(o, path + "[" + i.ToString(CultureInfo.InvariantCulture) + "]", list[i]);
        } else {
            foreach (FieldInfo f in t.GetFields(BindingFlags.Public | BindingFlags.Instance))
                Dump(o, path.Length == 0 ? f.Name : path + "." + f.Name, f.GetValue(v));
        }
    }

    static void Line(StringBuilder o, string path, string value) { o.Append(path).Append(" = ").Append(value).Append('\n'); }

    static string Dump(object v) {
        var o = new StringBuilder();
        Dump(o, "", v);
        return o.ToString();
    }

    static BinaryFormatter Formatter() {
        var f = new BinaryFormatter();
        f.Binder = new LibraryBinder();
        return f;
    }

    static void Write(GameManager.Save s, string path) {
        foreach (var f in new[] { Formatter(), new BinaryFormatter() }) {
            var ms = new MemoryStream();
            f.Serialize(ms, s);
            File.WriteAllBytes(f.Binder != null ? path : path + ".plain", ms.ToArray());
        }
    }

    static int Main(string[] args) {
        var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
        stdout.NewLine = "\n";
        int status = 0;
        for (int i = 0; i < args.Length;) {
            string step = args[i];
            int n = step == "read" || step == "full" ? 2 : step == "newgame" ? 3 : 0;
            if (n == 0 || i + n > args.Length) {
                stdout.WriteLine("usage: SavePeer.exe [read FILE | full OUT | newgame RAW OUT]...");
                stdout.Flush();
                return 2;
            }
            stdout.WriteLine("@@ " + string.Join(" ", args, i, n));
            try {
                if (step == "read") {
                    using (var file = File.OpenRead(args[i + 1]))
                        stdout.Write(Dump(Formatter().Deserialize(file)));
                } else {
                    GameManager.Save s = step == "full" ? Full() : NewGame(FromRaw(long.Parse(args[i + 1], CultureInfo.InvariantCulture)));
                    Write(s, args[i + n - 1]);
                    stdout.Write(Dump(s));
                }
            } catch (Exception e) {
                stdout.WriteLine("ERROR: " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
                status = 1;
            }
            i += n;
        }
        stdout.Flush();
        return status;
    }
}
