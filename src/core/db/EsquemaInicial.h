#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// The tables and rows a new VELDRANO starts with. Column types are written
// as the schema declares them ("varchar(150)", "int", "money", "bit",
// "decimal(18, 5)", "int IDENTITY(1,1) NOT NULL", "datetime", "image", ...);
// Dialecto turns each into the engine's own type, so this data stays the
// single description of the first-run schema on every engine.

struct DefColumna {
    QString nombre;
    QString tipo;
};

struct DefTabla {
    QString nombre;
    QList<DefColumna> columnas;
    QStringList clavePrimaria; // empty: the table declares no key
};

// One row to insert: column names with their typed values (QString, int,
// double, QDateTime; a null QVariant for NULL). Columns not listed stay NULL.
struct FilaInicial {
    QString tabla;
    QList<QPair<QString, QVariant>> valores;

    // "INSERT INTO tabla (columns) VALUES (?, ...)" and the values to bind, in order.
    QString SentenciaInsertar() const;
    QVariantList Valores() const;
};

namespace EsquemaInicial {

// The login of the administrator the first run seeds into USUARIOS.
inline const QString LoginAdministrador = QStringLiteral("ADMIN");

// The 47 tables, in their order of creation.
const QList<DefTabla> &Tablas();

// The characters a text column of those tables is declared to hold
// ("varchar(25)": 25): the most a window's box for it may take, so that what
// any writer stored there is shown and saved whole. 0 for a column the
// tables do not list or one of unbounded length.
int LargoDeclarado(const QString &tabla, const QString &columna);

// The base rows, in their order of insertion. The administrator's row
// carries no PASSWORD: the creation adds the hash of the configured password.
const QList<FilaInicial> &FilasBase();

// The airtime carrier products of COMPANIAS, in their order of insertion.
const QList<FilaInicial> &FilasCompanias();

// The airtime service articles of ARTICULOS (inserted only where their
// ARTICULO code is missing, so a second run never duplicates them).
const QList<FilaInicial> &ArticulosServicio();

// The USUARIOS table as its rebuild declares it (columns LOGIN to PPRECIO).
const DefTabla &TablaUsuariosReconstruida();

// Grants the seeded administrator the permission columns his seed row
// leaves out (PRECARGA, which the rebuilt table lacks, and PIMPORTACAT,
// which a later step adds) where his value is still NULL:
// the user editor always writes 0 or 1, so NULL means never decided. A
// column not there yet is passed over; false when a statement fails.
[[nodiscard]] bool ConcederPermisosAdministrador();

} // namespace EsquemaInicial
