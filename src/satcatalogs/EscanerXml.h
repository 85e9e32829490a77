#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// A pull reader over the plain UTF-8 XML that spreadsheet programs write,
// for the workbook parts too large to read through QXmlStreamReader, which
// makes a string of every name, attribute and text it meets. It hands back
// views into the document instead.
//
// It reads only what it can judge: a DOCTYPE, CDATA, an encoding other
// than UTF-8, an entity beyond the five predefined ones and character
// references, a prefix nobody declared, a carriage return or tab where the
// XML rules would rewrite it, a character XML forbids, a broken nesting or
// a document cut short all end the reading with Desconocido. The caller
// then reads the document with QXmlStreamReader, which decides whether it
// is well formed; a document this reader finishes, that one reads alike.
class EscanerXml {
public:
    enum class Evento {
        Inicio,       // a start tag (an empty-element tag gives Inicio, then Fin)
        Fin,          // an end tag
        Texto,        // character data between tags
        FinDocumento, // the root closed and nothing but comments and blanks after it
        Desconocido,  // something this reader does not judge: read the document another way
    };

    explicit EscanerXml(QByteArrayView datos);

    Evento Siguiente();

    // Inicio and Fin: the element's local name (after any prefix).
    QByteArrayView Nombre() const { return m_nombre; }
    // Inicio: the raw value of the attribute of that qualified name, as
    // QXmlStreamAttributes::value(qualifiedName) finds it; its entities
    // are still to resolve (Resolver).
    std::optional<QByteArrayView> Atributo(QByteArrayView nombre) const;
    // Texto: the raw characters; Resolver turns them into text.
    QByteArrayView Texto() const { return m_texto; }

    // Appends the raw characters with their entity and character
    // references resolved; the references were already checked.
    static void Resolver(QByteArrayView crudo, QByteArray &destino);
    // Whether character data of these raw bytes would be read here rather
    // than end the reading (references known, characters XML admits...).
    static bool TextoLegible(QByteArrayView crudo);

    // Whether the prefix of that qualified name is declared where the
    // reader stands; a name without a prefix always is.
    bool PrefijoDeclarado(QByteArrayView nombre) const;

private:
    struct Atributo_ {
        QByteArrayView nombre;
        QByteArrayView valor;
    };

    Evento Etiqueta();
    Evento Cierre();
    bool Prologo();
    bool Comentario();
    bool Instruccion(bool alInicio);
    bool Nombre(QByteArrayView &nombre);
    bool Blancos();

    QByteArrayView m_datos;
    qsizetype m_pos = 0;
    QByteArrayView m_nombre;
    QByteArrayView m_texto;
    QList<Atributo_> m_atributos;
    QList<QByteArrayView> m_abiertos; // qualified names of the open elements
    // Prefixes declared by xmlns:p, each with the depth that declared it.
    QList<std::pair<QByteArrayView, qsizetype>> m_prefijos;
    bool m_finPendiente = false; // an empty-element tag owes its Fin
    bool m_raizCerrada = false;
    bool m_alInicio = true;
};
