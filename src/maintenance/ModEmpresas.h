#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The companies of an installation with several databases: the parent
// database (VELDRANO's equivalent on the same server) lists them in
// EMPRESAS, each with a database of its own. The reinitialisation window
// rewrites their names and RFCs.
namespace ModEmpresas {

// The parent's name on the server; a test gives its own.
inline QString BasePadre = QStringLiteral("VELDRANO");

// Whether the workstation works on the parent itself (the one-company
// layout): the configured name starts with VELDRANO.
bool EnLaBasePadre();

struct Empresa {
    QString contribuyente;
    QString rfc;
    QString base;
};

// A connection of its own to a database of the server in service, closed
// when it goes. 'base' must be a plain identifier.
class Conexion {
public:
    explicit Conexion(const QString &base);
    ~Conexion();
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;
    bool Abierta() const { return m_abierta; }
    QSqlDatabase db() const;
    const QString &Error() const { return m_error; }

private:
    QString m_nombre;
    QString m_error;
    bool m_abierta = false;
};

// VARSIS of the parent; false with the reason when it cannot be read.
bool LeerPrincipal(Empresa &principal, QString &error);
// The rows of the parent's EMPRESAS by name (none when it has no such
// table); false with the reason when they cannot be read.
bool LeerEmpresas(QList<Empresa> &empresas, QString &error);
// The principal company is the row whose database is the parent.
bool EsPrincipal(const Empresa &empresa);

// Whether another company (not the one of 'excluida') already has the
// name, or the RFC.
struct Existente {
    bool nombre = false;
    bool rfc = false;
};
bool ValidarContribuyenteExistente(const QString &excluida, const QString &nombre, const QString &rfc,
                                   Existente &existente, QString &error);

// The principal's name and RFC into the parent's VARSIS alone.
bool ActualizarPrincipal(const Empresa &principal, QString &error);

// The principal's name and RFC into the parent's VARSIS, and the company's
// into the parent's EMPRESAS, in one transaction; then the company's into
// its own VARSIS. False with the reason: the parent's failure leaves both
// as they were, the company's names its database, left unchanged.
bool ActualizarEmpresa(const Empresa &principal, const Empresa &empresa, QString &error);

} // namespace ModEmpresas
