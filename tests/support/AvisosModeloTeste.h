#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects what Qt's model tester reports while it lives (its warnings
// under the category qt.modeltest), so that a step that breaks a rule of
// models fails its test; other messages go on as before.
class TAvisosModeloTeste
{
public:
    TAvisosModeloTeste() { FAnterior = qInstallMessageHandler(&TAvisosModeloTeste::Receber); }
    ~TAvisosModeloTeste()
    {
        qInstallMessageHandler(FAnterior);
        FAvisos.clear();
    }

    TAvisosModeloTeste(const TAvisosModeloTeste &) = delete;
    TAvisosModeloTeste &operator=(const TAvisosModeloTeste &) = delete;

    static const QStringList &Avisos() { return FAvisos; }

private:
    static void Receber(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
    {
        if (qstrcmp(contexto.category, "qt.modeltest") == 0)
            FAvisos.append(texto);
        else if (FAnterior)
            FAnterior(tipo, contexto, texto);
    }

    static inline QtMessageHandler FAnterior = nullptr;
    static inline QStringList FAvisos;
};
