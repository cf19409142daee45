#include "LayoutGrade.h"

#include "ArquivoIni.h"
#include "Info.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString laygr_Quantidade = QStringLiteral("Colunas");
const QString laygr_Coluna = QStringLiteral("Coluna%1");       // "width;visible;name"
const QString laygr_Ordens = QStringLiteral("Ordens");
const QString laygr_Ordem = QStringLiteral("Ordem%1");         // "descending;name"

// A name that is safe as one folder level: no separators, not "." or "..".
QString laygr_NomePasta(const QString &nome)
{
    QString limpo = QFileInfo(QString(nome).replace(u'\\', u'/')).fileName();
    if (limpo.isEmpty() || limpo == QLatin1String(".") || limpo == QLatin1String(".."))
        limpo = QStringLiteral("_");
    return limpo;
}

} // namespace

QString ArquivoLayoutGrades(bool geral)
{
    const QString modulo = laygr_NomePasta(Info.Modulo);
    QString pasta = QDir(Info.Caminho).filePath(QStringLiteral("DATA/") + modulo);
    if (!geral)
        pasta = QDir(pasta).filePath(laygr_NomePasta(Info.Usuario));
    return QDir(pasta).filePath(modulo + QStringLiteral(".ini"));
}

void GravarLayoutGrade(TArquivoIni &ini, const QString &secao, const TLayoutGrade &layout)
{
    for (const QString &chave : ini.Chaves(secao))
        ini.Apagar(secao, chave);
    ini.Gravar(secao, laygr_Quantidade, QString::number(layout.Colunas.size()));
    for (qsizetype i = 0; i < layout.Colunas.size(); ++i) {
        const TColunaLayout &c = layout.Colunas.at(i);
        ini.Gravar(secao, laygr_Coluna.arg(i + 1),
                   QStringLiteral("%1;%2;%3").arg(c.Largura).arg(c.Visivel ? 1 : 0).arg(c.Nome));
    }
    ini.Gravar(secao, laygr_Ordens, QString::number(layout.Ordenacao.size()));
    for (qsizetype i = 0; i < layout.Ordenacao.size(); ++i) {
        const TColunaOrdenada &o = layout.Ordenacao.at(i);
        ini.Gravar(secao, laygr_Ordem.arg(i + 1), QStringLiteral("%1;%2").arg(o.Descendente ? 1 : 0).arg(o.Campo));
    }
}

bool LerLayoutGrade(const TArquivoIni &ini, const QString &secao, TLayoutGrade &layout)
{
    bool ok = false;
    const int colunas = ini.Ler(secao, laygr_Quantidade, QString()).toInt(&ok);
    if (!ok)
        return false;
    TLayoutGrade lido;
    for (int i = 1; i <= colunas; ++i) {
        const QString texto = ini.Ler(secao, laygr_Coluna.arg(i), QString());
        TColunaLayout c;
        c.Largura = texto.section(u';', 0, 0).toInt();
        c.Visivel = texto.section(u';', 1, 1) != QLatin1String("0");
        c.Nome = texto.section(u';', 2);
        if (!c.Nome.isEmpty())
            lido.Colunas.append(c);
    }
    const int ordens = ini.Ler(secao, laygr_Ordens, QStringLiteral("0")).toInt();
    for (int i = 1; i <= ordens; ++i) {
        const QString texto = ini.Ler(secao, laygr_Ordem.arg(i), QString());
        TColunaOrdenada o;
        o.Descendente = texto.section(u';', 0, 0) == QLatin1String("1");
        o.Campo = texto.section(u';', 1);
        if (!o.Campo.isEmpty())
            lido.Ordenacao.append(o);
    }
    layout = lido;
    return true;
}
