#pragma once

#include "output/PuertoImpresora.h"

#include <QList>
#include <QString>
#include <QStringList>

// Keeps what each print would have sent to the printer, installed while it
// lives. Its printers are the names given; a text job goes to the one it
// names exactly, else to the current one, as the system's port resolves it.
class ImpresoraGrabadora : public PuertoImpresora {
public:
    ImpresoraGrabadora();
    ~ImpresoraGrabadora() override;

    bool Imprimir(QWidget *padre, const Documento &documento, int desde, int hasta) override;
    QStringList Impresoras() const override { return instaladas; }
    QString ImpresoraActual() const override { return actual; }
    void EstablecerImpresoraActual(const QString &nombre) override { actual = nombre; }
    bool ImprimirLineas(const TrabajoLineas &trabajo, QString *error) override;

    // A text job as it reached the printer: the job and the printer it used.
    struct Trabajo {
        TrabajoLineas trabajo;
        QString impresora;
    };

    // The documents printed, one text each ("4 páginas, -1 a -1"), and the last.
    QStringList impresos;
    const Documento *ultimo = nullptr;
    // The text jobs, in order; a failed one is kept too, as far as it went.
    QList<Trabajo> trabajos;
    QStringList instaladas;
    QString actual = QStringLiteral("Predeterminada");
    // The reason the next text jobs fail with; empty: they print.
    QString falla;
};
