-- The template every project database is copied from (source.mdb). The build
-- runs this file once into an empty database; the program never creates,
-- alters or drops a table.

-- Marks the file as one of ours ("TIRK") and numbers the layout for later changes.
PRAGMA application_id = 1414091339;
PRAGMA user_version = 1;

-- One row per logic-input combination, playlist entry or schedule spot.
-- AUTOINCREMENT: a new row always gets a higher ID than every row before it,
-- also after the highest rows were deleted (the editors find their newest row by it).
-- FileName and FilePath compare exactly: on this system "a.mp3" and "A.mp3" are two files.
CREATE TABLE List (
    ID        INTEGER PRIMARY KEY AUTOINCREMENT,
    Pos       INTEGER,
    FileName  TEXT,
    FilePath  TEXT,
    Alias     TEXT,
    NPlaylist INTEGER,
    IDSched   INTEGER
);

-- One row per named playlist or per schedule segment.
-- Playlist names are looked up and sorted without regard to letter case.
-- StartTime is a time of day as zero-padded "HH:MM" text, so it sorts and
-- compares as text; anything else is refused.
CREATE TABLE HEAD (
    ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    NScheduler INTEGER,
    Descript   TEXT COLLATE NOCASE,
    StartTime  TEXT CHECK (StartTime IS NULL
                           OR StartTime GLOB '[01][0-9]:[0-5][0-9]'
                           OR StartTime GLOB '2[0-3]:[0-5][0-9]')
);

-- The editors read one playlist by position and one segment's spots by position.
CREATE INDEX ListByPlaylist ON List (NPlaylist, Pos);
CREATE INDEX ListBySegment ON List (IDSched, Pos);
