#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

class BaseDePrueba;

// A workstation of one of the test programs that save in a loop
// (abonar_en_bucle, cancelar_en_bucle ...), started on the test database
// (KANTELO_BD_SERVIDOR, _USUARIO, _PASSWORD, _BASE), as computer
// "CAJA<numero>", with what 'trabajo' adds to its environment; and all it
// has said on its output.
class ProgramaEnBucle {
public:
    ProgramaEnBucle(const BaseDePrueba &base, int numero, const QString &programa,
                    const QHash<QString, QString> &trabajo);
    ~ProgramaEnBucle();
    ProgramaEnBucle(const ProgramaEnBucle &) = delete;
    ProgramaEnBucle &operator=(const ProgramaEnBucle &) = delete;

    // Waits until it has said 'linea' (or stopped).
    bool Esperar(const QString &linea);
    // What it has said so far, without waiting for more.
    void Leer();
    // The word it waits for after "listo".
    void Soltar();
    // Its exit code once it has ended, -1 when it crashed or hung.
    int Terminar();
    QStringList Lineas() const;
    // What it said after "listo", without the "inicio n" lines.
    QStringList Resultados() const;
    QString Todo();

private:
    QProcess m_proceso;
    QByteArray m_leido;
    // Only a hung workstation meets this.
    QDeadlineTimer m_limite{180000};
};
