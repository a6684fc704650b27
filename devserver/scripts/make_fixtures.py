#!/usr/bin/env python3
"""Writes the sample catalogue of the stand-in service (devserver/fixtures/*.json).

The films are public-domain classics with their real year, director, main cast,
countries, running time and genres; the scores are rounded sample values. The
series are invented and marked as sample content. Run again after editing the
tables below; the output is deterministic.
"""
import json
import os
import re

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
API = "{{api}}"

GENRES = {  # key: (persian, english)
    1: ("درام", "Drama"), 2: ("کمدی", "Comedy"), 3: ("ترسناک", "Horror"), 4: ("علمی تخیلی", "Sci-Fi"),
    5: ("جنایی", "Crime"), 6: ("فیلم نوآر", "Film-Noir"), 7: ("عاشقانه", "Romance"), 8: ("معمایی", "Mystery"),
    9: ("هیجان انگیز", "Thriller"), 10: ("ماجراجویی", "Adventure"), 11: ("اکشن", "Action"),
    12: ("فانتزی", "Fantasy"), 13: ("تاریخی", "History"), 14: ("جنگی", "War"), 15: ("وسترن", "Western"),
    16: ("انیمیشن", "Animation"), 17: ("خانوادگی", "Family"),
}
COUNTRIES = {1: "آمریکا", 2: "آلمان", 3: "فرانسه", 4: "شوروی", 5: "انگلستان", 6: "ایتالیا", 7: "ایران", 8: "ژاپن"}
LANGUAGES = {1: "انگلیسی", 2: "آلمانی", 3: "فرانسوی", 4: "روسی", 5: "ایتالیایی", 6: "فارسی", 7: "صامت", 8: "ژاپنی"}
AGES = {1: "همه سنین", 2: "+13", 3: "+17"}

# slug, title_en, title_fa, year, directors, cast, countries, languages, minutes, genres, imdb, plot_fa
FILMS = [
    ("nosferatu", "Nosferatu", "نوسفراتو", 1922, ["F. W. Murnau"], ["Max Schreck", "Gustav von Wangenheim", "Greta Schröder"], [2], [7], 94, [3, 12], "7.8",
     "بنگاه‌داری جوان برای فروش خانه‌ای به کنت اورلاک به ترانسیلوانیا سفر می‌کند و ناخواسته شبحی خون‌آشام را به شهر خود می‌کشاند."),
    ("the-general", "The General", "ژنرال", 1926, ["Clyde Bruckman", "Buster Keaton"], ["Buster Keaton", "Marion Mack", "Glen Cavender"], [1], [7], 78, [2, 11, 10], "8.1",
     "راننده‌ی لوکوموتیوی در جنگ داخلی آمریکا برای پس گرفتن قطار محبوبش و نامزدش، تنها به دل خطوط دشمن می‌زند."),
    ("metropolis", "Metropolis", "متروپلیس", 1927, ["Fritz Lang"], ["Brigitte Helm", "Alfred Abel", "Gustav Fröhlich"], [2], [7], 153, [1, 4], "8.3",
     "در شهری آینده‌نگر که ثروتمندان بر فراز و کارگران در اعماق زندگی می‌کنند، پسر فرمانروای شهر به دنبال آشتی دو طبقه است."),
    ("the-kid", "The Kid", "پسربچه", 1921, ["Charlie Chaplin"], ["Charlie Chaplin", "Jackie Coogan", "Edna Purviance"], [1], [7], 68, [2, 1, 17], "8.2",
     "ولگردی کودکی رهاشده را پیدا می‌کند و بزرگ می‌کند، تا روزی که مأموران می‌خواهند پسر را از او جدا کنند."),
    ("night-of-the-living-dead", "Night of the Living Dead", "شب مردگان زنده", 1968, ["George A. Romero"], ["Duane Jones", "Judith O'Dea", "Karl Hardman"], [1], [1], 96, [3], "7.8",
     "گروهی غریبه در خانه‌ای روستایی پناه می‌گیرند و تمام شب در برابر مردگانی که به راه افتاده‌اند ایستادگی می‌کنند."),
    ("his-girl-friday", "His Girl Friday", "دختر جمعه‌ی او", 1940, ["Howard Hawks"], ["Cary Grant", "Rosalind Russell", "Ralph Bellamy"], [1], [1], 92, [2, 7], "7.8",
     "سردبیری زیرک می‌کوشد همسر سابقش، بهترین خبرنگار روزنامه، را با یک خبر داغ از ازدواج دوباره و ترک کار منصرف کند."),
    ("charade", "Charade", "شاراد", 1963, ["Stanley Donen"], ["Cary Grant", "Audrey Hepburn", "Walter Matthau"], [1], [1, 3], 113, [2, 8, 7, 9], "7.8",
     "زنی پس از قتل همسرش در پاریس دنبال می‌شود؛ همه به دنبال پولی هستند که شوهرش پنهان کرده بود."),
    ("caligari", "The Cabinet of Dr. Caligari", "مطب دکتر کالیگاری", 1920, ["Robert Wiene"], ["Werner Krauss", "Conrad Veidt", "Lil Dagover"], [2], [7], 76, [3, 8], "8.0",
     "همزمان با رسیدن دکتر کالیگاری و خواب‌گردش به نمایشگاهی شهرستانی، زنجیره‌ای از قتل‌های مرموز آغاز می‌شود."),
    ("sherlock-jr", "Sherlock Jr.", "شرلوک جونیور", 1924, ["Buster Keaton"], ["Buster Keaton", "Kathryn McGuire", "Joe Keaton"], [1], [7], 45, [2, 11], "8.2",
     "آپاراتچی سینمایی که آرزوی کارآگاه شدن دارد، در خواب به درون پرده‌ی سینما می‌رود."),
    ("a-trip-to-the-moon", "A Trip to the Moon", "سفر به ماه", 1902, ["Georges Méliès"], ["Georges Méliès", "Bleuette Bernon", "François Lallement"], [3], [7], 13, [4, 10, 12], "8.1",
     "گروهی از دانشمندان با گلوله‌ای غول‌پیکر به ماه شلیک می‌شوند و با ساکنان شگفت‌انگیز آن روبه‌رو می‌شوند."),
    ("phantom-of-the-opera", "The Phantom of the Opera", "شبح اپرا", 1925, ["Rupert Julian"], ["Lon Chaney", "Mary Philbin", "Norman Kerry"], [1], [7], 93, [3, 1], "7.5",
     "مردی نقاب‌دار که در دهلیزهای زیر اپرای پاریس زندگی می‌کند، دلباخته‌ی خواننده‌ای جوان می‌شود."),
    ("safety-last", "Safety Last!", "اول ایمنی!", 1923, ["Fred C. Newmeyer", "Sam Taylor"], ["Harold Lloyd", "Mildred Davis", "Bill Strother"], [1], [7], 73, [2, 9], "8.1",
     "فروشنده‌ای جوان برای به دست آوردن پاداشی بزرگ، ناچار می‌شود از نمای یک آسمان‌خراش بالا برود."),
    ("the-gold-rush", "The Gold Rush", "جویندگان طلا", 1925, ["Charlie Chaplin"], ["Charlie Chaplin", "Mack Swain", "Georgia Hale"], [1], [7], 95, [10, 2, 1], "8.1",
     "ولگرد کوچک در هجوم جویندگان طلا به آلاسکا، با سرما، گرسنگی و عشق دست و پنجه نرم می‌کند."),
    ("battleship-potemkin", "Battleship Potemkin", "رزمناو پوتمکین", 1925, ["Sergei Eisenstein"], ["Aleksandr Antonov", "Vladimir Barsky", "Grigori Aleksandrov"], [4], [7], 75, [1, 13, 14], "7.9",
     "ملوانان رزمناو پوتمکین در سال ۱۹۰۵ علیه افسران خود شورش می‌کنند و مردم اودسا به آنان می‌پیوندند."),
    ("plan-9", "Plan 9 from Outer Space", "نقشه ۹ از فضای بیرونی", 1959, ["Edward D. Wood Jr."], ["Gregory Walcott", "Mona McKinnon", "Tor Johnson"], [1], [1], 79, [3, 4], "3.9",
     "بیگانگان فضایی برای جلوگیری از ساخت سلاحی ویرانگر، مردگان زمین را بیدار می‌کنند."),
    ("detour", "Detour", "انحراف", 1945, ["Edgar G. Ulmer"], ["Tom Neal", "Ann Savage", "Claudia Drake"], [1], [1], 68, [5, 1, 6], "7.2",
     "پیانیستی که برای رسیدن به نامزدش راهی کالیفرنیا شده، پس از سوار شدن به ماشینی غریبه در دام سرنوشت می‌افتد."),
    ("doa", "D.O.A.", "مرده به محض ورود", 1950, ["Rudolph Maté"], ["Edmond O'Brien", "Pamela Britton", "Luther Adler"], [1], [1], 83, [5, 1, 6, 8], "7.2",
     "مردی که فهمیده مسموم شده و تنها چند روز زنده است، به دنبال قاتل خودش می‌گردد."),
    ("little-shop-of-horrors", "The Little Shop of Horrors", "دکان کوچک وحشت", 1960, ["Roger Corman"], ["Jonathan Haze", "Jackie Joseph", "Mel Welles"], [1], [1], 72, [2, 3], "6.1",
     "شاگرد دست‌وپاچلفتی یک گل‌فروشی گیاهی عجیب پرورش می‌دهد که با خون تغذیه می‌کند."),
    ("carnival-of-souls", "Carnival of Souls", "کارناوال ارواح", 1962, ["Herk Harvey"], ["Candace Hilligoss", "Frances Feist", "Sidney Berger"], [1], [1], 78, [3, 8], "7.0",
     "زنی که از تصادفی مرگبار جان سالم به در برده، به سوی سالن رقصی متروک کشیده می‌شود."),
    ("last-man-on-earth", "The Last Man on Earth", "آخرین مرد روی زمین", 1964, ["Ubaldo Ragona", "Sidney Salkow"], ["Vincent Price", "Franca Bettoia", "Emma Danieli"], [6, 1], [1], 86, [3, 4], "6.8",
     "پزشکی که تنها بازمانده‌ی یک همه‌گیری است، روزها قربانیان آلوده را شکار می‌کند و شب‌ها در خانه سنگر می‌گیرد."),
    ("the-hitch-hiker", "The Hitch-Hiker", "مسافر بین‌راهی", 1953, ["Ida Lupino"], ["Edmond O'Brien", "Frank Lovejoy", "William Talman"], [1], [1], 71, [5, 1, 6], "7.0",
     "دو دوست در سفری ماهیگیری مسافری را سوار می‌کنند که قاتلی فراری از آب درمی‌آید."),
    ("steamboat-bill-jr", "Steamboat Bill, Jr.", "استیمبوت بیل جونیور", 1928, ["Charles Reisner"], ["Buster Keaton", "Ernest Torrence", "Marion Byron"], [1], [7], 70, [2, 11, 7], "7.9",
     "پسر دانشجوی یک ناخدای کشتی بخار به خانه برمی‌گردد تا در کار پدر کمک کند، درست پیش از طوفانی بزرگ."),
    ("the-lost-world", "The Lost World", "دنیای گمشده", 1925, ["Harry O. Hoyt"], ["Wallace Beery", "Bessie Love", "Lewis Stone"], [1], [7], 106, [10, 12, 4], "6.6",
     "پروفسور چلنجر گروهی را به فلاتی در آمازون می‌برد که دایناسورها هنوز در آن زنده‌اند."),
    ("dementia-13", "Dementia 13", "دمنتیا ۱۳", 1963, ["Francis Ford Coppola"], ["William Campbell", "Luana Anders", "Bart Patton"], [1], [1], 75, [3, 9], "5.8",
     "زنی طمع‌کار پس از مرگ ناگهانی همسرش به قلعه‌ی خانوادگی او در ایرلند می‌رود و قتل‌ها آغاز می‌شود."),
    ("golden-arm", "The Man with the Golden Arm", "مردی با بازوی طلایی", 1955, ["Otto Preminger"], ["Frank Sinatra", "Eleanor Parker", "Kim Novak"], [1], [1], 119, [1], "7.2",
     "مردی که از زندان آزاد شده می‌خواهد طبل‌زن شود، اما اعتیاد و گذشته‌اش او را رها نمی‌کنند."),
    ("great-train-robbery", "The Great Train Robbery", "سرقت بزرگ قطار", 1903, ["Edwin S. Porter"], ["Justus D. Barnes", "G. M. Anderson", "Walter Cameron"], [1], [7], 11, [11, 5, 15], "7.2",
     "گروهی راهزن قطاری را متوقف و مسافرانش را غارت می‌کنند و دسته‌ای از مردم شهر به تعقیبشان می‌روند."),
    ("scarlet-street", "Scarlet Street", "خیابان اسکارلت", 1945, ["Fritz Lang"], ["Edward G. Robinson", "Joan Bennett", "Dan Duryea"], [1], [1], 102, [5, 1, 6], "7.7",
     "صندوق‌داری میانسال و نقاشی آماتور دلباخته‌ی زنی جوان می‌شود که با دوستش او را فریب می‌دهند."),
    ("the-39-steps", "The 39 Steps", "سی و نه پله", 1935, ["Alfred Hitchcock"], ["Robert Donat", "Madeleine Carroll", "Lucie Mannheim"], [5], [1], 86, [5, 8, 9], "7.6",
     "مردی که متهم به قتل زنی جاسوس شده، در سراسر اسکاتلند می‌گریزد تا شبکه‌ای جاسوسی را افشا کند."),
    ("meet-john-doe", "Meet John Doe", "با جان دو آشنا شوید", 1941, ["Frank Capra"], ["Gary Cooper", "Barbara Stanwyck", "Edward Arnold"], [1], [1], 122, [2, 1, 7], "7.5",
     "خبرنگاری نامه‌ای ساختگی از مردی ناامید منتشر می‌کند و برای آن، ولگردی را به جای جان دو معرفی می‌کند."),
    ("beat-the-devil", "Beat the Devil", "شیطان را شکست بده", 1953, ["John Huston"], ["Humphrey Bogart", "Jennifer Jones", "Gina Lollobrigida"], [5, 6, 1], [1], 89, [10, 2, 5], "6.3",
     "گروهی کلاهبردار در بندری ایتالیایی منتظر کشتی‌ای هستند تا برای تصاحب زمین‌های اورانیوم به آفریقا بروند."),
    ("suddenly", "Suddenly", "ناگهان", 1954, ["Lewis Allen"], ["Frank Sinatra", "Sterling Hayden", "James Gleason"], [1], [1], 75, [5, 1, 6], "6.7",
     "آدمکشانی اجیرشده خانه‌ای مشرف به ایستگاه قطار شهری کوچک را تصرف می‌کنند تا به رئیس جمهور شلیک کنند."),
    ("house-on-haunted-hill", "House on Haunted Hill", "خانه‌ای روی تپه‌ی جن‌زده", 1959, ["William Castle"], ["Vincent Price", "Carol Ohmart", "Richard Long"], [1], [1], 75, [3, 8], "6.8",
     "میلیونری عجیب به پنج مهمان پیشنهاد می‌کند اگر شبی را در خانه‌ای جن‌زده بمانند، پولی هنگفت بگیرند."),
    ("gullivers-travels", "Gulliver's Travels", "سفرهای گالیور", 1939, ["Dave Fleischer"], ["Lanny Ross", "Jessica Dragonette", "Pinto Colvig"], [1], [1], 76, [16, 10, 2, 17], "6.3",
     "گالیور پس از غرق شدن کشتی به سرزمین لی‌لی‌پوت می‌رسد که دو پادشاهش بر سر یک آواز در آستانه‌ی جنگ‌اند."),
    ("reefer-madness", "Reefer Madness", "جنون ماری‌جوانا", 1936, ["Louis J. Gasnier"], ["Dorothy Short", "Kenneth Craig", "Lillian Miles"], [1], [1], 66, [1], "3.8",
     "مدیر یک دبیرستان برای والدین داستان چند نوجوان را تعریف می‌کند که زندگی‌شان با مواد مخدر از هم می‌پاشد."),
    ("the-stranger", "The Stranger", "بیگانه", 1946, ["Orson Welles"], ["Edward G. Robinson", "Loretta Young", "Orson Welles"], [1], [1], 95, [6, 1, 8], "7.3",
     "مأموری در شهری کوچک در کانکتیکت به دنبال جنایتکار جنگی نازی‌ای است که با هویتی تازه معلم شده است."),
    ("kansas-city-confidential", "Kansas City Confidential", "محرمانه‌ی کانزاس سیتی", 1952, ["Phil Karlson"], ["John Payne", "Coleen Gray", "Preston Foster"], [1], [1], 99, [5, 6], "7.1",
     "راننده‌ای که به ناحق متهم به سرقت از بانک شده، تا مکزیک به دنبال سارقان نقاب‌دار می‌رود."),
    ("nothing-sacred", "Nothing Sacred", "هیچ چیز مقدس نیست", 1937, ["William A. Wellman"], ["Carole Lombard", "Fredric March", "Charles Winninger"], [1], [1], 77, [2, 7], "6.7",
     "خبرنگاری زنی روستایی را که گمان می‌رود بیماری کشنده دارد به نیویورک می‌آورد و او را به چهره‌ی شهر بدل می‌کند."),
]

# Invented sample series: slug, title_en, title_fa, year, creators, cast, countries, languages, genres, plot, seasons (episode counts), special episodes
SERIES = [
    ("sample-house-by-the-sea", "Sample Series: The House by the Sea", "سریال نمونه: خانه‌ی کنار دریا", 2024,
     ["Sample Director A"], ["Sample Actor A", "Sample Actor B", "Sample Actor C"], [7], [6], [1, 17],
     "سریال نمونه‌ی ساختگی برای آزمایش برنامه: خانواده‌ای در خانه‌ای قدیمی کنار دریا رازهای گذشته را کشف می‌کنند.", [3, 3], 1),
    ("sample-paper-city", "Sample Series: Paper City", "سریال نمونه: شهر کاغذی", 2025,
     ["Sample Director B"], ["Sample Actor D", "Sample Actor E"], [7], [6], [5, 8],
     "سریال نمونه‌ی ساختگی: کارآگاهی جوان در شهری که همه چیزش از کاغذ است، پرونده‌ای گمشده را دنبال می‌کند.", [4], 0),
    ("sample-anime-star-garden", "Sample Anime: Star Garden", "انیمه نمونه: باغ ستاره", 2023,
     ["Sample Director C"], ["Sample Voice A", "Sample Voice B"], [8], [8], [16, 10, 12],
     "انیمه‌ی نمونه‌ی ساختگی: دو دوست در باغی که شب‌ها ستاره می‌رویاند، به دنبال ستاره‌ای گمشده می‌گردند.", [3], 1),
]

SAMPLE_CLIPS = 6  # distinct generated clips; other titles link to them (see generate_media)
SHORT_CLIP_SECONDS = 6

# Variations that send the player down each of its paths (the README lists them).
# A movie long enough to resume in its middle, with its own clip; the demo
# account has a recorded position in it.
LONG_MOVIE, LONG_MOVIE_SECONDS = "nosferatu", 14 * 60
# Versions without a Persian dub, and versions without Persian captions (the
# player starts a dubbed version without Persian captions dubbed).
NO_DUB = {"the-hitch-hiker", "the-lost-world", "sample-paper-city"}
NO_PERSIAN_CAPTIONS = {"steamboat-bill-jr", "the-lost-world", "sample-anime-star-garden"}
# Episodes that lack some qualities, by (season, episode); each keeps its slot in
# the season so episode indexes stay those of the series. Watching episode 2 at
# 720 or 1080 and going on to episode 3 makes the player lower the quality.
EPISODE_QUALITIES = {"sample-house-by-the-sea": {(1, 2): ("720", "1080"), (1, 3): ("480",)}}
# Series whose episodes are long enough to resume inside and to watch one end.
SERIES_CLIP_SECONDS = {"sample-house-by-the-sea": 60}
# Positions the service has recorded for sample accounts: user id, slug, season
# and episode (as the player reports them, empty for a movie), position and
# running time in seconds, newest first.
RECORDED_POSITIONS = [
    (7, LONG_MOVIE, "", "", 754, LONG_MOVIE_SECONDS),
    (7, "sample-house-by-the-sea", "1", "2", 40, 60),
]
QUALITIES = ("480", "720", "1080")


def age_list(keys, table):
    return [{"text": table[k], "key": k} for k in keys]


def genre_list(keys):
    return [{"text": GENRES[k][0], "key": k} for k in keys]


people = {}  # name -> id


def person_id(name):
    if name not in people:
        people[name] = len(people) + 1
    return people[name]


def ctor(names):
    return [{"text": n, "id": str(person_id(n)), "image": f"{API}/media/people/{person_id(n)}.jpg"} for n in names]


def media(slug, name):
    return f"{API}/media/titles/{slug}/{name}"


def release_name(en, *parts):
    """A file name as download services give them: "Sherlock.Jr.1924.720p.mp4"."""
    words = re.findall(r"[A-Za-z0-9]+", en)
    return ".".join(words + [str(p) for p in parts if p]) + ".mp4"


def quality_tag(q):
    return ".".join([q.split()[0] + "p"] + q.split()[1:])


def link(path, name):
    return "{{link:" + path + "|" + name + "}}"


def dl_item(slug, q, size, dub="", sub="1", sound="", name=""):
    file = q.split()[0]
    return {"season": "", "quality": q, "count": "1", "size": size, "description": "نسخه‌ی نمونه",
            "dub": dub, "sub": sub, "sound": sound, "subtype": "softsub" if sub == "1" else "",
            "sample": media(slug, "trailer.mp4"), "encoder": "Tarnix", "tag": "",
            "url": link("/media/titles/" + slug + "/" + file + ".mp4", name), "episodes": []}


titles = []
next_id = 1001
for i, (slug, en, fa, year, directors, cast, countries, langs, minutes, genres, imdb, plot) in enumerate(FILMS):
    tid = next_id + i
    dubbed, persian = slug not in NO_DUB, slug not in NO_PERSIAN_CAPTIONS
    versions = [{"link": media(slug, f"{q}.mp4"), "dub": "1" if dubbed else "", "quality": q,
                 "sub_en": media(slug, "en.vtt"), "sub": media(slug, "fa.vtt") if persian else "",
                 "acc": media(slug, "dub.m4a") if dubbed else "",
                 "vcc": media(slug, "dub_fa.vtt") if dubbed else ""} for q in QUALITIES]
    offers = {"empty": {"tag-text": "", "title": "نسخه‌ی بدون زیرنویس", "icon": "", "color": "#FFFFFF",
                        "items": [dl_item(slug, "720", "530 MB", sub="", name=release_name(en, year, "720p"))]}}
    if persian:
        offers["sub"] = {"tag-text": "زیرنویس", "title": "نسخه‌ی زیرنویس فارسی", "icon": "subtitle",
                         "color": "#34C36D",
                         "items": [dl_item(slug, q, size, name=release_name(en, year, quality_tag(q), "FaSub"))
                                   for q, size in (("480", "210 MB"), ("720", "540 MB"), ("1080", "1.2 GB"),
                                                   ("1080 10bit", "1.6 GB"))]}
    if dubbed:
        offers["dub"] = {"tag-text": "دوبله", "title": "نسخه‌ی دوبله فارسی", "icon": "dub", "color": "#FF437E",
                         "items": [dl_item(slug, "720", "560 MB", dub="1", sub="", sound=media(slug, "dub.m4a"),
                                           name=release_name(en, year, "720p", "Dubbed"))]}
    titles.append({
        "id": tid, "imdb_rate": imdb, "title_en": en, "title": f"دانلود فیلم {fa}", "release": str(year),
        "dub": int(dubbed), "sub": int(persian), "type": "movie", "star_rate": f"{min(10.0, float(imdb) + 0.3):.1f}", "onlineplay": 1,
        "update": "", "plot": plot, "is_mark": 0, "cover": media(slug, "cover.jpg"),
        "collection_id": 0, "poster": media(slug, "poster.jpg"),
        "dub_description": "دوبله‌ی نمونه با صدای ماشینی ساخته شده است." if dubbed else "", "more_description": "",
        "time": f"{minutes} دقیقه", "imdb": f"tt{1000000 + tid}", "status_text": "", "imdb_votes": f"{(tid * 37) % 90000 + 5000:,}",
        "rotten": f"{80 + tid % 20}%", "meta": str(60 + tid % 35), "play_current": 0, "mal_rate": "", "mal_votes": "",
        "star_votes": f"{(tid * 13) % 900 + 40} رای", "trailer_url": media(slug, "trailer.mp4"), "day": "",
        "comment_count": 0, "mdl_rate": "", "mdl_votes": "",
        "director": ctor(directors), "actor": ctor(cast), "language": age_list(langs, LANGUAGES),
        "age": age_list([1 if 2 in genres or 17 in genres else 2], AGES), "network": [],
        "title_fa": fa, "imdb_250_movie": 0, "imdb_250_series": 0, "oscar": False, "oscar_text": "",
        "genre": genre_list(genres), "related": [], "collection": [], "country": age_list(countries, COUNTRIES),
        "dl": {"movie": {k: offers[k] for k in ("empty", "sub", "dub") if k in offers}},
        "play_online_series": [], "play_online_series_before": [], "play_online_movies": versions,
        "_year": year, "_minutes": minutes,
        # The generated clip folder the title's videos link to, and its length.
        "_clip": "movie-long" if slug == LONG_MOVIE else f"movie-{i % SAMPLE_CLIPS}",
        "_clip_seconds": LONG_MOVIE_SECONDS if slug == LONG_MOVIE else SHORT_CLIP_SECONDS,
    })

# Top-250 positions and Oscar marks for a few titles (sample values).
for t in titles:
    if t["title_en"] in ("Metropolis", "The General", "Sherlock Jr.", "The Kid", "The Gold Rush", "Safety Last!"):
        t["imdb_250_movie"] = {"Metropolis": 115, "The General": 178, "Sherlock Jr.": 182, "The Kid": 102,
                               "The Gold Rush": 187, "Safety Last!": 240}[t["title_en"]]
    if t["title_en"] == "The Man with the Golden Arm":
        t["oscar"] = True
        t["oscar_text"] = "نامزد ۳ جایزه‌ی اسکار"

series_id = 2001
for j, (slug, en, fa, year, creators, cast, countries, langs, genres, plot, seasons, specials) in enumerate(SERIES):
    tid = series_id + j

    dubbed, persian = slug not in NO_DUB, slug not in NO_PERSIAN_CAPTIONS

    # Captions are per episode (they name it), so a caption shows which episode plays.
    def episode(season, e):
        return [{"url": media(slug, f"s{season}e{e}_{q}.mp4"), "quality": q, "dub": "1" if dubbed else "",
                 "title": f"قسمت {e}", "en_vtt": media(slug, f"s{season}e{e}_en.vtt"),
                 "fa_vtt": media(slug, f"s{season}e{e}_fa.vtt") if persian else "",
                 "season": str(season), "part": str(e), "sub": "1" if persian else "", "play_current": 0,
                 "aac": media(slug, "dub.m4a") if dubbed else "",
                 "vtt": media(slug, f"s{season}e{e}_dub_fa.vtt") if dubbed else "",
                 "link": media(slug, f"s{season}e{e}_{q}.mp4"), "sub_en": media(slug, f"s{season}e{e}_en.vtt")}
                for q in EPISODE_QUALITIES.get(slug, {}).get((season, e), QUALITIES)]

    regular = [[episode(s + 1, e + 1) for e in range(n)] for s, n in enumerate(seasons)]
    before = [[episode(0, e + 1) for e in range(specials)]] if specials else []
    dl_series = {}
    for s, n in enumerate(seasons):
        dl_series[str(s + 1)] = {"count": str(n), "status": "کامل", "items": [{
            "season": str(s + 1), "quality": "720", "count": str(n), "size": f"{n * 180} MB", "description": "",
            "dub": "", "sub": "1" if persian else "", "sound": "", "subtype": "softsub" if persian else "",
            "sample": "", "encoder": "Tarnix", "tag": "",
            "url": "", "episodes": [{"e": str(e + 1),
                                     "url": link(f"/media/titles/{slug}/s{s + 1}e{e + 1}_720.mp4",
                                                 release_name(en, f"S{s + 1:02}E{e + 1:02}", "720p")),
                                     "sound": media(slug, "dub.m4a") if dubbed else ""} for e in range(n)]}]}
    if specials:
        dl_series["00"] = {"count": str(specials), "status": "ویژه", "items": [{
            "season": "00", "quality": "720", "count": str(specials), "size": "180 MB", "description": "قسمت ویژه",
            "dub": "", "sub": "1" if persian else "", "sound": "", "subtype": "softsub" if persian else "",
            "sample": "", "encoder": "Tarnix", "tag": "",
            "url": "", "episodes": [{"e": "", "url": link(f"/media/titles/{slug}/s0e{e + 1}_720.mp4",
                                                          release_name(en, f"S00E{e + 1:02}", "720p")),
                                     "sound": ""} for e in range(specials)]}]}
    titles.append({
        "id": tid, "imdb_rate": "", "title_en": en, "title": f"دانلود {fa}", "release": str(year),
        "dub": int(dubbed), "sub": int(persian), "type": "series", "star_rate": "8.0", "onlineplay": 1,
        "update": f"فصل {len(seasons)} قسمت {seasons[-1]} اضافه شد", "plot": plot, "is_mark": 0,
        "cover": media(slug, "cover.jpg"), "collection_id": 0, "poster": media(slug, "poster.jpg"),
        "dub_description": "", "more_description": "محتوای نمونه، ساخته‌شده برای آزمایش برنامه.",
        "time": "۲۵ دقیقه", "imdb": "", "status_text": "در حال پخش" if j == 1 else "پایان یافته",
        "imdb_votes": "", "rotten": "", "meta": "", "play_current": 0,
        "mal_rate": "8.1" if j == 2 else "", "mal_votes": "1,204" if j == 2 else "",
        "star_votes": "120 رای", "trailer_url": media(slug, "trailer.mp4"), "day": "پنجشنبه" if j == 1 else "",
        "comment_count": 0, "mdl_rate": "7.9" if j == 0 else "", "mdl_votes": "310" if j == 0 else "",
        "director": ctor(creators), "actor": ctor(cast), "language": age_list(langs, LANGUAGES),
        "age": age_list([2], AGES), "network": [{"text": "شبکه‌ی نمونه", "key": 1}],
        "title_fa": fa, "imdb_250_movie": 0, "imdb_250_series": 0, "oscar": False, "oscar_text": "",
        "genre": genre_list(genres), "related": [], "collection": [], "country": age_list(countries, COUNTRIES),
        "dl": {"series": dl_series},
        "play_online_series": regular, "play_online_series_before": before, "play_online_movies": [],
        "_year": year, "_minutes": 25, "_clip": f"series-{tid}",
        "_clip_seconds": SERIES_CLIP_SECONDS.get(slug, SHORT_CLIP_SECONDS), "_anime": 1 if j == 2 else 0,
        "_series_status": "1" if j == 1 else "2", "_day": "5" if j == 1 else "",
    })

COLLECTIONS = [
    ("silent-comedy", "کمدی‌های صامت", ["The General", "The Kid", "Sherlock Jr.", "Safety Last!", "The Gold Rush", "Steamboat Bill, Jr."]),
    ("expressionism", "اکسپرسیونیسم آلمان", ["Nosferatu", "Metropolis", "The Cabinet of Dr. Caligari"]),
    ("film-noir", "فیلم نوآر", ["Detour", "D.O.A.", "The Hitch-Hiker", "Scarlet Street", "Suddenly"]),
    ("midnight-horror", "ترسناک‌های نیمه‌شب", ["Night of the Living Dead", "Carnival of Souls", "House on Haunted Hill", "Dementia 13", "The Last Man on Earth"]),
]
by_en = {t["title_en"]: t for t in titles}
collections = []
for k, (slug, name, members) in enumerate(COLLECTIONS):
    cid = 301 + k
    for m in members:
        by_en[m]["collection_id"] = cid
    collections.append({"id": cid, "title": name, "cover": f"{API}/media/collections/{slug}.jpg",
                        "members": [by_en[m]["id"] for m in members]})

SUMMARY_KEYS = ["id", "imdb_rate", "title_en", "release", "dub", "sub", "star_rate", "onlineplay", "update", "plot",
                "is_mark", "cover", "poster", "genre", "play_current", "type"]
for t in titles:
    same = [o for o in titles if o["id"] != t["id"] and o["collection_id"] and o["collection_id"] == t["collection_id"]]
    shared = sorted((o for o in titles if o["id"] != t["id"]),
                    key=lambda o: (-len({g["key"] for g in o["genre"]} & {g["key"] for g in t["genre"]}), o["id"]))
    t["related"] = [{k: o[k] for k in SUMMARY_KEYS} for o in shared[:8]]
    t["collection"] = [{k: o[k] for k in SUMMARY_KEYS} for o in same]

person_list = [{"id": pid, "name": name, "image": f"{API}/media/people/{pid}.jpg",
                "imdb_url": "" if name.startswith("Sample") else "https://www.imdb.com/find/?q=" + name.replace(" ", "+"),
                "gender": 2 if name in ("Greta Schröder", "Marion Mack", "Brigitte Helm", "Edna Purviance", "Judith O'Dea",
                                        "Rosalind Russell", "Audrey Hepburn", "Lil Dagover", "Kathryn McGuire",
                                        "Bleuette Bernon", "Mary Philbin", "Mildred Davis", "Georgia Hale",
                                        "Mona McKinnon", "Ann Savage", "Claudia Drake", "Pamela Britton",
                                        "Jackie Joseph", "Candace Hilligoss", "Frances Feist", "Franca Bettoia",
                                        "Emma Danieli", "Marion Byron", "Bessie Love", "Luana Anders",
                                        "Eleanor Parker", "Kim Novak", "Joan Bennett", "Madeleine Carroll",
                                        "Lucie Mannheim", "Barbara Stanwyck", "Jennifer Jones", "Gina Lollobrigida",
                                        "Carol Ohmart", "Jessica Dragonette", "Dorothy Short", "Lillian Miles",
                                        "Loretta Young", "Coleen Gray", "Carole Lombard", "Ida Lupino", "Sample Actor B",
                                        "Sample Actor E", "Sample Voice B") else 1}
               for name, pid in sorted(people.items(), key=lambda x: x[1])]

GENRE_COVERS = [{"id": k, "name": v[0], "count": sum(1 for t in titles if any(g["key"] == k for g in t["genre"])),
                 "cover": f"{API}/media/genres/{k}.jpg"} for k, v in GENRES.items()]


def summary(t):
    return {k: t[k] for k in SUMMARY_KEYS if k != "play_current"}


movies = [t for t in titles if t["type"] == "movie"]
series = [t for t in titles if t["type"] == "series"]
splash = {
    "dl_url": f"{API}/installer/tarnix-setup.sh",
    "version": "15",  # the program's own build: no update offer (tests raise it via /__control/patch)
    "onlineplay_interval": 30,
    "new_notification": 0,
    "updated_series": [summary(t) for t in series[:2]],
    "updated_series_korean": [],
    "updated_series_anime": [summary(series[2])],
    "new_movies": [summary(t) for t in movies[:10]],
    "top_week": [summary(t) for t in sorted(movies, key=lambda x: -float(x["imdb_rate"]))[:10]],
    "suggested": [summary(t) for t in movies[10:20]],
    "genre": GENRE_COVERS,
    "views": [],
    "home_rows": "computed",
    "token": "",
    "soc_telegram": "https://t.me/tarnix_sample",
    "soc_instagram": "https://instagram.com/tarnix_sample",
    "soc_twitter": "https://twitter.com/tarnix_sample",
    "main_domain": f"{API}/",
    "captcha_url": f"{API}/media/captcha.png",
    "affiliate_enable": True,
    "forget_by_sms": {"enable": 1, "form_caption": "کد بازیابی به شماره‌ی همراه ثبت‌شده در حساب ارسال می‌شود."},
    # Search entries carry only the filters they set (no "action"); the others
    # name the screen they open.
    "menu": [
        {"title": "فیلم‌ها", "type": "movie"},
        {"title": "سریالها", "type": "series"},
        {"title": "دوبله فارسی", "dub": "1"},
        {"title": "برندگان اسکار", "type": "movie", "oscar": "1"},
        {"title": "لیست انیمه ها", "anime": "1"},
        {"title": "پیشنهادی", "cat_id": 2},
        {"title": "فیلم‌های آلمانی", "type": "movie", "country": 2},
        {"title": "ترسناک", "genre": "ترسناک"},
        {"title": "سریال‌های در حال پخش", "type": "series", "series_status": "1", "action": "seriesDate"},
        {"title": "کالکشن ها", "action": "collections"},
        {"title": "لیست های کاربران", "action": "publicList"},
        {"title": "هنرمندان", "action": "cast"},
        {"title": "۲۵۰ فیلم برتر", "action": "250movie"},
        {"title": "۲۵۰ سریال برتر", "action": "250series"},
        {"title": "باکس آفیس", "action": "boxoffice"},
    ],
}


def write(name, value):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, indent=1)
        f.write("\n")


by_slug = {os.path.basename(os.path.dirname(t["poster"])): t for t in titles}
views = [{"user_id": user, "title_id": by_slug[slug]["id"], "s": s, "e": e, "current": current, "duration": duration}
         for user, slug, s, e, current, duration in RECORDED_POSITIONS]

os.makedirs(OUT, exist_ok=True)
write("titles", titles)
write("views", views)
write("people", person_list)
write("collections", collections)
write("splash", splash)
write("genres", [{"id": k, "fa": v[0], "en": v[1]} for k, v in GENRES.items()])
write("countries", [{"key": k, "text": v} for k, v in COUNTRIES.items()])
write("languages", [{"key": k, "text": v} for k, v in LANGUAGES.items()])
print(f"{len(titles)} titles, {len(person_list)} people, {len(collections)} collections")
