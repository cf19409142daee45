// The first start creates the embedded database under a small window that
// says so; the clerk never faces a silent pause of several seconds.

#include "BancoEmbutido.h"

#include "AlteracoesPrograma.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "SentencasPreparadas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The program's own version, with its procedures registered, as main does.
TVersaoModulo tbe_Programa()
{
    if (!RegistroAlteracoes().Procurar(QStringLiteral("KOLT")))
        RegistrarAlteracoesPrograma();
    return VersaoDoPrograma(QStringLiteral(KOLT_VERSAO));
}

// The label of the progress window on screen, empty when there is none.
QString tbe_JanelaVisivel()
{
    for (QWidget *janela : QApplication::topLevelWidgets()) {
        if (auto *progresso = qobject_cast<QProgressDialog *>(janela); progresso && progresso->isVisible())
            return progresso->labelText();
    }
    return QString();
}

TEST(BancoEmbutido, JanelaDeProgressoEnquantoCria)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("KOLT.FDB"));

    // Looked at while the creation runs: the window must be there, and the
    // events go on being handled (the timer fires at all).
    QStringList vistas;
    QTimer olhar;
    QObject::connect(&olhar, &QTimer::timeout, [&] { vistas.append(tbe_JanelaVisivel()); });
    olhar.start(50);
    TBancoEmbutido::CriarComJanela(arquivo, tbe_Programa());
    olhar.stop();

    EXPECT_TRUE(QFile::exists(arquivo));
    ASSERT_FALSE(vistas.isEmpty()) << "nenhum evento tratado durante a criação";
    EXPECT_TRUE(vistas.first().contains(QDir::toNativeSeparators(arquivo))) << vistas.first().toStdString();
    EXPECT_TRUE(tbe_JanelaVisivel().isEmpty());

    // A failure reaches the caller, and the window is gone: a folder that
    // cannot be made, since a plain file holds its name.
    const QString comum = QDir(pasta.path()).filePath(QStringLiteral("comum"));
    QFile(comum).open(QIODevice::WriteOnly);
    EXPECT_THROW(TBancoEmbutido::CriarComJanela(QDir(comum).filePath(QStringLiteral("KOLT.FDB")),
                                                tbe_Programa()),
                 EBancoDados);
    EXPECT_TRUE(tbe_JanelaVisivel().isEmpty());
}

// What a new database holds, in a form both servers give alike: its tables
// and the modules' versions.
QStringList tbe_Conteudo()
{
    QStringList conteudo;
    dbTableList(AliasPadrao, conteudo, QString());
    conteudo.removeIf([](const QString &nome) { return nome.contains(u'$'); });   // the server's own
    for (QString &nome : conteudo)
        nome = nome.toUpper();
    conteudo.sort();
    TConsulta versoes(AliasPadrao);
    versoes.Preparar(QStringLiteral("select MODULO, VERSAO from UVE_VERSOES order by MODULO"));
    versoes.Executar();
    while (versoes.Proximo())
        conteudo << versoes.Valor(0).toString().trimmed() + QLatin1Char('=') + versoes.Valor(1).toString();
    return conteudo;
}

// The embedded file and an empty database of every test server come out
// of the road alike.
TEST(BancoEmbutido, MesmoBancoQueNumServidorVazio)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("KOLT.FDB"));
    TBancoEmbutido::Criar(arquivo, tbe_Programa());
    ASSERT_FALSE(QFile::exists(arquivo + QStringLiteral(".novo")));
    TParametrosConexao parametros;
    parametros.Banco = arquivo;
    parametros.Usuario = QStringLiteral("SYSDBA");
    QStringList embutido;
    {
        const QSqlDatabase db = AbrirConexao(AliasPadrao, parametros);
        ConfigurarVariaveisBancoSQL(DriverDoAlias(db));
        embutido = tbe_Conteudo();
    }
    RemoverConexao(AliasPadrao);
    EXPECT_TRUE(embutido.contains(QStringLiteral("KOLT=9.000%1").arg(tbe_Programa().SubVersao, 3, 10, QLatin1Char('0'))))
        << embutido.join(u' ').toStdString();

    for (const TServidorTeste servidor : ServidoresDeTeste()) {
        const TBancoTeste vazio(servidor, AliasPadrao, TModeloBanco::Vazio);
        PrepararBancoNovo(tbe_Programa());
        EXPECT_EQ(tbe_Conteudo(), embutido);
    }
}

} // namespace
