/*
 * Turns one libxml2 error into the last part of a message to the user. The reader's OnError passes
 * in the first error of level XML_ERR_ERROR or above and keeps the text; Finish then puts it after
 * the file's name and the error's line. The cases that give a line of their own mean the one where
 * an element began. The code of the error picks the case, and where one code covers several
 * faults, the start of libxml2's message chooses among them.
 */
#include "core/bank/questionfilemessages.h"

namespace memoral::questionfile {

QString XmlErrorText(const xmlError& e, const QString& markedOver)
{
    // libxml2 ends its messages with a line break, which would otherwise end up inside the
    // sentence Finish builds. A null string becomes an empty one, which the cases below can test
    // with isEmpty().
    const QString own = QString::fromUtf8(e.message ? e.message : "").trimmed();
    const QString str1 = QString::fromUtf8(e.str1 ? e.str1 : "").trimmed();
    const QString str2 = QString::fromUtf8(e.str2 ? e.str2 : "").trimmed();
    const QString str3 = QString::fromUtf8(e.str3 ? e.str3 : "").trimmed();
    // Compares with libxml2's English wording, so these prefixes must match the library's texts
    // letter for letter; a message worded otherwise gets the more general text of its case.
    auto says = [&own](const char* start) { return own.startsWith(QLatin1StringView(start)); };
    switch (e.code) {
    case XML_ERR_NO_MEMORY:
        return QStringLiteral("нехватка памяти");
    case XML_ERR_DOCUMENT_EMPTY:
        return says("Document is empty")
            ? QStringLiteral("документ пуст")
            : QStringLiteral("ожидался открывающий тег, а знак «<» не найден");
    case XML_ERR_DOCUMENT_END:
        return QStringLiteral("лишнее содержимое после конца документа");
    case XML_ERR_TAG_NAME_MISMATCH:
        return QStringLiteral("открывающий тег «%1» (строка %2) закрыт тегом «%3»")
            .arg(str1)
            .arg(e.int1)
            .arg(str2);
    case XML_ERR_TAG_NOT_FINISHED:
        return QStringLiteral("файл обрывается внутри элемента «%1» (начат в строке %2)")
            .arg(str1)
            .arg(e.int1);
    case XML_ERR_GT_REQUIRED:
        // libxml2 gives the element's name and line only when a start tag lacks its end; without a
        // name int1 is no line to show.
        if (!str1.isEmpty()) {
            return QStringLiteral("не найден конец открывающего тега «%1» (строка %2)")
                .arg(str1)
                .arg(e.int1);
        }
        return QStringLiteral("ожидался знак «>»");
    case XML_ERR_LTSLASH_REQUIRED:
        return QStringLiteral("не найден закрывающий тег");
    case XML_ERR_INVALID_CHAR:
        if (says("Input is not proper UTF-8")) {
            // With a UTF-8 mark and encoding="windows-1251", markedOver is "windows-1251", and the
            // text must explain why that declaration had no effect. The other text would wrongly
            // say that none was made.
            if (!markedOver.isEmpty()) {
                return QStringLiteral("текст файла не в кодировке UTF-8, которую задаёт метка "
                                      "порядка байтов в его начале; объявленная в файле "
                                      "кодировка «%1» при такой метке не действует")
                    .arg(markedOver);
            }
            return QStringLiteral("текст файла не в кодировке UTF-8, а другой кодировки "
                                  "объявление XML не указывает");
        }
        if (says("PCDATA invalid Char value")) {
            // int1 is the character's code here, not a line, and is shown in decimal: U+000B
            // appears as 11.
            return QStringLiteral("недопустимый в XML символ с кодом %1").arg(e.int1);
        }
        if (says("invalid character in attribute value")) {
            return QStringLiteral("недопустимый в XML символ в значении атрибута");
        }
        if (says("xmlParseCharRef")) {
            return QStringLiteral("ссылка на недопустимый в XML символ");
        }
        return QStringLiteral("недопустимый в XML символ");
    case XML_ERR_INVALID_ENCODING:
    case XML_I18N_CONV_FAILED:
        return QStringLiteral("байты файла не соответствуют его кодировке");
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_ERR_UNKNOWN_ENCODING:
        return QStringLiteral("кодировка «%1» не поддерживается").arg(str1);
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_CHARREF:
        return QStringLiteral("неверная ссылка на символ");
    case XML_ERR_UNDECLARED_ENTITY:
        return QStringLiteral("сущность «%1» не объявлена").arg(str1);
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        return QStringLiteral("ссылка на сущность не завершена знаком «;»");
    case XML_ERR_LT_IN_ATTRIBUTE:
        return QStringLiteral("знак «<» в значении атрибута не заменён на «&lt;»");
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
        return QStringLiteral("значение атрибута не заключено в кавычки");
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
        return QStringLiteral("значение атрибута не закрыто кавычкой");
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
        return QStringLiteral("у атрибута «%1» нет значения").arg(str1);
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return QStringLiteral("атрибут «%1» указан дважды").arg(str1);
    case XML_ERR_SPACE_REQUIRED:
        // The first text fits <a b="1"c="2">, where the space between two attributes is missing.
        return says("attributes construct error")
            ? QStringLiteral("неверная запись атрибутов (нет пробела или знака «=»)")
            : QStringLiteral("здесь нужен пробел");
    case XML_ERR_NAME_REQUIRED:
        return says("StartTag: invalid element name") ? QStringLiteral("неверное имя элемента")
                                                      : QStringLiteral("ожидалось имя");
    case XML_ERR_COMMENT_NOT_FINISHED:
        return QStringLiteral("комментарий не закрыт");
    case XML_ERR_HYPHEN_IN_COMMENT:
        return QStringLiteral("два дефиса подряд внутри комментария");
    case XML_ERR_PI_NOT_FINISHED:
        return QStringLiteral("инструкция обработки не закрыта");
    case XML_ERR_CDATA_NOT_FINISHED:
        return QStringLiteral("раздел CDATA не закрыт");
    case XML_ERR_MISPLACED_CDATA_END:
        return QStringLiteral("последовательность «]]>» недопустима в тексте");
    case XML_ERR_RESERVED_XML_NAME:
        return QStringLiteral("объявление XML допустимо только в начале документа");
    case XML_ERR_UNKNOWN_VERSION:
        return QStringLiteral("версия XML «%1» не поддерживается").arg(str1);
    case XML_NS_ERR_UNDEFINED_NAMESPACE:
        // str3 is filled only for an attribute: prefix, attribute, element. For an element str2 is
        // the element itself. libxml2 leaves wellFormed set after this error, so Finish rejects
        // the file only because the text kept is not empty; an empty result here would let it
        // load.
        if (!str3.isEmpty()) {
            return QStringLiteral("префикс пространства имён «%1» у атрибута «%2» элемента «%3» "
                                  "не объявлен")
                .arg(str1, str2, str3);
        }
        return QStringLiteral("префикс пространства имён «%1» у элемента «%2» не объявлен")
            .arg(str1, str2);
    case XML_ERR_VERSION_MISSING:
        return QStringLiteral("в объявлении XML не указана версия");
    case XML_ERR_XMLDECL_NOT_FINISHED:
        return QStringLiteral("объявление XML не закрыто знаками «?>»");
    case XML_ERR_STRING_NOT_STARTED:
    case XML_ERR_STRING_NOT_CLOSED:
        return QStringLiteral("значение в объявлении не заключено в кавычки");
    default:
        break;
    }
    // Without a message this is empty: OnError then lets a later error take its place, and if none
    // does, Finish uses its own general reason.
    return own;
}

} // namespace memoral::questionfile
