#pragma once

#include "core/base/ErrorBD.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The permission gate of the toolbar menu: the signed-in user's row of
// USUARIOS is read afresh at every click, so a change made meanwhile counts
// at the next one. Only the exact value 1 of a column opens; NULL counts 0.
namespace ModPermisos {

// The columns read at every choice.
const QStringList &Columnas();

struct Permisos {
    enum class Estado { Leidos, SinFila, Fallo };
    Estado estado = Estado::Fallo;
    QHash<QString, int> valores; // the columns read; a missing column is absent
    ErrorManejado error;         // why the look-up failed

    bool Tiene(const QString &columna) const { return valores.contains(columna); }
    int Valor(const QString &columna) const { return valores.value(columna, 0); }
};

// The user's row; the login is bound as typed (the database compares it
// without regard to case).
Permisos Leer(const QString &login);

// PPRECIO of the row; 0 when the row cannot be read.
qint16 PermisoPrecio(const Permisos &permisos);

enum class Regla {
    Columna,             // its column is 1
    ColumnaOTodos,       // its column or PTODOS is 1
    AdministradorOTodos, // the seeded administrator's login (exact case) or PTODOS is 1
    Siempre,
};

struct Entrada {
    QString texto;   // the menu entry
    QString ventana; // the registered window it opens
    QString columna;
    Regla regla;
    QString tituloDenegacion;
};

// The menu entries in the order they are compared.
const QList<Entrada> &Entradas();

// Whether the airtime provider is set up: filled by the airtime module. The
// airtime entry stays switched off, as the shell draws it, until it says so.
inline std::function<bool()> RecargasConfiguradas;
// Whether the entry may be chosen at all, whatever the user's permissions.
bool Encendida(const Entrada &entrada);

// The toolbar's first button: the company settings window.
const Entrada &Empresa();
// The first entry of exactly that text (letter case counts), or nullptr.
const Entrada *Buscar(const QString &texto);

enum class Decision { Abrir, Denegar, SinLectura };
Decision Decidir(const Entrada &entrada, const Permisos &permisos, const QString &login);

// The maintenance commands of the About window: PRESPALDO or PTODOS.
Decision DecidirMantenimiento(const Permisos &permisos);

// The messages of a refusal: "<login> no tiene permisos para este modulo",
// and the one for a row that could not be read.
void MostrarDenegacion(const QString &login, const QString &titulo);
void MostrarSinLectura(const QString &login, const Permisos &permisos);

// The safe form of the About window's maintenance commands: the user may
// make backups (PRESPALDO or PTODOS) and types his password again. Shows
// why not when he may not.
bool AutorizarMantenimiento(QWidget *padre);

// Runs a decision: shows its message and tells whether to go on.
bool Aplicar(Decision decision, const QString &login, const Permisos &permisos,
             const QString &tituloDenegacion);

// Whether the signed-in user, holding 'permisos', may use the entry's
// window, as its menu decides; shows why not.
bool Autorizar(const Entrada &entrada, const Permisos &permisos);
// The same on the user's row read afresh: a right withdrawn while the
// window stayed open counts at once.
bool Autorizar(const Entrada &entrada);
// The same for the entry that opens the window registered under that
// name; a window no entry opens is refused.
bool AutorizarVentana(const QString &ventana);

} // namespace ModPermisos
