/*
 * Holds the German help text and fills in its one system-dependent part. HelpText copies
 * UsageText, rewrites the sentence about how the code page is chosen when the platform does not
 * tie it to the locale, and puts the ANSI code page's display name where the placeholder stands.
 */
#include "cli/UsageText.h"

#include "platform/TextEncoding.h"

namespace zweifisch {

// A raw string literal, so the "\n" and "\r\n" in the password-file help reach the user as
// backslash sequences rather than line breaks, and the @CODEPAGE@ placeholder stays in place for
// HelpText to replace.
const char* const UsageText =
    R"(Aufruf:
  zweifisch-cli encrypt [--password-file DATEI] [--force] [--progress|--no-progress]
                        [--allow-lossy-password] EINGABE AUSGABE
  zweifisch-cli decrypt [--password-file DATEI] [--force] [--progress|--no-progress] EINGABE AUSGABE
                        [--no-check] [--type ERW]
  zweifisch-cli genpass [--length N] [--special] [--upper] [--lower] [--digits]
  zweifisch-cli --help
  zweifisch-cli --version

Verschlüsselt eine Datei mit einem Passwort oder entschlüsselt sie wieder, im
selben Format wie das Programm zweifisch: Twofish im CBC-Modus mit Ciphertext
Stealing, vorn 8 zufällige Bytes (Nonce), kein Kopf, keine Prüfsumme.

Befehle:
  encrypt   EINGABE verschlüsseln und als AUSGABE schreiben
  decrypt   EINGABE entschlüsseln und als AUSGABE schreiben
  genpass   ein zufälliges Passwort auf die Standardausgabe schreiben und seine
            Bewertung auf die Standardfehlerausgabe

Optionen für encrypt und decrypt:
  --password-file DATEI  das Passwort aus DATEI lesen (UTF-8; eine
                         Byte-Order-Mark am Anfang und ein abschließender
                         Zeilenumbruch "\n" oder "\r\n" werden entfernt)
  --force                eine vorhandene AUSGABE ersetzen
  --progress             den Fortschritt auf der Standardfehlerausgabe zeigen
  --no-progress          keinen Fortschritt zeigen
                         (Vorgabe: Fortschritt nur, wenn die Standardfehlerausgabe
                         ein Terminal ist)
  -                      als EINGABE die Standardeingabe, als AUSGABE die
                         Standardausgabe
  --no-check             decrypt: den entschlüsselten Inhalt nicht prüfen
  --type ERW             decrypt mit AUSGABE -: der erwartete Dateityp (z. B. pdf)
  --allow-lossy-password auch mit einem Passwort verschlüsseln, das in der
                         Codepage Zeichen verliert (siehe unten)

  Ohne --password-file wird das Passwort ohne Echo abgefragt, wenn die
  Standardeingabe ein Terminal ist (beim Verschlüsseln zweimal). Auf der
  Befehlszeile und aus Umgebungsvariablen wird es nie angenommen. Ein leeres
  Passwort wird abgelehnt.

  Eine vorhandene AUSGABE wird nur mit --force ersetzt, und erst dann, wenn die
  neue Datei vollständig geschrieben ist; bei einem Fehler bleibt sie, wie sie
  war. Solange sie geschrieben wird, kann kein anderer Benutzer sie lesen.
  Eine ersetzte Datei behält ihre Rechte; eine neue erhält die Rechte der
  EINGABE abzüglich der umask (bei der Standardeingabe 0666 abzüglich der
  umask). Ist AUSGABE ein symbolischer Link, wird die Datei ersetzt, auf die er
  zeigt; der Link bleibt. Geräte, FIFOs und Verzeichnisse als AUSGABE werden
  abgelehnt.

  Das Format hat keine Prüfsumme; ein falsches Passwort liefert Daten der
  richtigen Länge, aber nicht den Klartext. Darum entschlüsselt decrypt zuerst
  den Anfang der Datei (bis 64 KiB) im Speicher und prüft, ob er zur Endung von
  AUSGABE passt (PDF, PNG, JPEG, ZIP und darauf gebaute Formate wie .docx und
  .odt, gzip, tar, ELF, ...; Textdateien wie .txt, .csv, .xml müssen als UTF-8,
  UTF-16 mit BOM oder Windows-1252 lesbar sein). Passt er nicht, schreibt
  decrypt nichts und endet mit Status 1; --no-check entschlüsselt trotzdem. Eine
  unbekannte oder fehlende Endung wird nicht geprüft, ein Text unter 16 Bytes
  ebenso wenig, die Standardausgabe nur mit --type.

  Ein Passwort ab 17 Zeichen (UTF-16-Codeeinheiten) wird über seine Bytes in der
  ANSI-Codepage gehasht, die die Locale wählt, so wie Windows umwandelt (mit
  „Best Fit“, z. B. „ł“ als „l“). Zeichen, die die Codepage auch so nicht
  darstellen kann, würden wie „?“ behandelt: encrypt lehnt ein solches Passwort
  ab, außer mit --allow-lossy-password.
  Codepage hier: @CODEPAGE@

Optionen für genpass:
  --length N   Länge des Passworts, 6 bis 256 (Vorgabe: 16)
  --special    Sonderzeichen
  --upper      Großbuchstaben
  --lower      Kleinbuchstaben
  --digits     Ziffern
  Ohne Angabe einer Zeichenklasse: Großbuchstaben und Ziffern.

Exit-Status:
  0  Erfolg
  1  der Vorgang ist fehlgeschlagen (eine Zeile auf der Standardfehlerausgabe
     sagt, warum)
  2  falscher Aufruf
)";

std::string HelpText() {
    // A copy, so UsageText itself keeps its placeholder unchanged.
    std::string text = UsageText;
    const std::string placeholder = "@CODEPAGE@";
    // The ANSI encoding's display name opens the filled-in line, whichever branch follows.
    std::string codePage = TEncoding::ANSI().DisplayName();
    // Where the ANSI code page follows the locale, the locale name goes in brackets after the code
    // page's name, and the sentence about the locale stays as written.
    if (AnsiCodePageFollowsLocale()) {
        codePage += " (Locale " + UserLocaleName() + ")";
    } else {
        // Windows chooses its code page in the system settings, not by locale.
        const std::string byLocale = "ANSI-Codepage gehasht, die die Locale wählt,";
        // The phrase must match UsageText character for character: if it were not found, find
        // would return npos and replace would throw std::out_of_range. Only its first occurrence
        // is replaced.
        text.replace(text.find(byLocale), byLocale.size(), "ANSI-Codepage von Windows gehasht,");
        // On this branch the rewritten sentence says the code page comes from Windows, and the
        // placeholder line marks it as a system setting.
        codePage += " (Systemeinstellung)";
    }
    // Runs after the sentence rewrite. The placeholder is replaced once and, like the phrase
    // above, must be present, or replace throws.
    text.replace(text.find(placeholder), placeholder.size(), codePage);
    return text;
}

} // namespace zweifisch
