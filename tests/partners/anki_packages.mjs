// Writes Anki packages with two partners' libraries, and reads one back with a third:
//   node anki_packages.mjs write OUTDIR   -> OUTDIR/genanki.apkg, OUTDIR/apkgexport.apkg
//   node anki_packages.mjs read FILE      -> one line per card: deck, then the note's fields
// Run from the folder whose node_modules holds genanki-js, anki-apkg-export, anki-reader,
// sql.js and jszip (the test script installs them there).
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { pathToFileURL } from "node:url";

const require = createRequire(path.join(process.cwd(), "package.json"));

async function loadGenanki() {
    // genanki-js ships an ES module for browsers; its file-saver import is only for the
    // browser's download, which is not used here.
    const source = fs
        .readFileSync(require.resolve("genanki-js/dist/genanki.js"), "utf8")
        .replace(/import \{ saveAs \} from "file-saver";/, "const saveAs = undefined;");
    const copy = path.join(process.cwd(), "genanki-node.mjs");
    fs.writeFileSync(copy, source);
    return import(pathToFileURL(copy).href);
}

async function writeGenanki(out) {
    const { Model, ClozeModel, Deck, Note, Package } = await loadGenanki();
    const initSqlJs = require("sql.js");
    const SQL = await initSqlJs();
    const JSZip = require("jszip");
    const basic = new Model({
        name: "Basic",
        id: "1542906796044",
        flds: [{ name: "Front" }, { name: "Back" }],
        req: [[0, "all", [0]]],
        tmpls: [{ name: "Card 1", qfmt: "{{Front}}", afmt: "{{FrontSide}}<hr id=answer>{{Back}}" }],
    });
    const cloze = new ClozeModel({
        name: "Cloze",
        id: "1550428389045",
        flds: [{ name: "Text" }, { name: "Extra" }],
        tmpl: { qfmt: "{{cloze:Text}}", afmt: "{{cloze:Text}}<br>{{Extra}}" },
    });
    const french = new Deck(1700000000001, "Языки::Французский");
    french.addNote(basic.note(["chat", "<b>кошка</b>"]));
    french.addNote(basic.note(["chien<br>le chien", "собака&nbsp;&amp; пёс"]));
    french.addNote(basic.note(["oiseau<img src=\"bird.jpg\">", "птица[sound:bird.mp3]"]));
    const languages = new Deck(1700000000002, "Языки");
    languages.addNote(cloze.note(["{{c1::Paris}} is the capital of {{c2::France}}", "extra"]));
    languages.addNote(cloze.note(["{{c1::Рим::город}} стоит на {{c1::Тибре}}", ""]));
    const pkg = new Package();
    pkg.addDeck(french);
    pkg.addDeck(languages);
    // What Package.writeToFile does, with the zip made for Node instead of a browser download.
    const { APKG_SCHEMA } = await loadGenanki();
    const db = new SQL.Database();
    db.run(APKG_SCHEMA);
    pkg.write(db);
    const zip = new JSZip();
    zip.file("collection.anki2", db.export());
    zip.file("media", JSON.stringify({}));
    fs.writeFileSync(path.join(out, "genanki.apkg"), await zip.generateAsync({ type: "nodebuffer" }));

    const AnkiExport = require("anki-apkg-export").default;
    const apkg = new AnkiExport("Экспорт");
    apkg.addCard("Столица Франции?", "Париж");
    apkg.addCard("2 &lt; 3", "<i>верно</i>");
    fs.writeFileSync(path.join(out, "apkgexport.apkg"), await apkg.save());
}

async function read(file) {
    const { readAnkiPackage } = await import(pathToFileURL(require.resolve("anki-reader")).href);
    const { collection } = await readAnkiPackage(new Blob([fs.readFileSync(file)]));
    const lines = [];
    for (const deck of Object.values(collection.getDecks())) {
        const name = deck.getRawDeck().name;
        for (const card of Object.values(deck.getCards())) {
            const raw = card.getRawCard();
            lines.push([name, ...(raw.fields ?? raw.flds?.split("\x1f") ?? [])].join("\t"));
        }
    }
    console.log(lines.sort().join("\n"));
}

const [mode, target] = process.argv.slice(2);
if (mode === "write")
    await writeGenanki(target);
else if (mode === "read")
    await read(target);
else {
    console.error("usage: node anki_packages.mjs write OUTDIR | read FILE");
    process.exit(2);
}
