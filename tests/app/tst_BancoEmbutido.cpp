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
#include <QFileInfo>
#include <QProgressDialog>
#include <QSqlError>
#include <QSqlQuery>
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

// What the empty database the build installs beside the program holds,
// told apart to the column: tables and their columns with type and size,
// indexes with their columns, procedures, triggers, generators, the rows of
// every table and the modules' versions.
QStringList tbe_Estrutura(const QString &conexao)
{
    QStringList estrutura;
    const auto linhas = [&](const QString &sql) {
        QSqlQuery consulta(QSqlDatabase::database(conexao));
        if (!consulta.exec(sql))
            ADD_FAILURE() << consulta.lastError().text().toStdString();
        while (consulta.next())
            estrutura << consulta.value(0).toString().trimmed();
    };
    linhas(QStringLiteral(
        "select trim(rf.RDB$RELATION_NAME) || '.' || trim(rf.RDB$FIELD_NAME) || ' ' || f.RDB$FIELD_TYPE || '/' ||\n"
        "  coalesce(f.RDB$FIELD_LENGTH, 0) || '/' || coalesce(f.RDB$FIELD_SCALE, 0) || '/' || coalesce(rf.RDB$NULL_FLAG, 0)\n"
        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE\n"
        "where coalesce(rf.RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    linhas(QStringLiteral(
        "select trim(i.RDB$INDEX_NAME) || ' ' || trim(i.RDB$RELATION_NAME) || ' ' || s.RDB$FIELD_POSITION || ' ' ||\n"
        "  coalesce(trim(s.RDB$FIELD_NAME), '') || ' ' || coalesce(i.RDB$UNIQUE_FLAG, 0)\n"
        "from RDB$INDICES i left join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME\n"
        "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    linhas(QStringLiteral("select 'procedure ' || trim(RDB$PROCEDURE_NAME) from RDB$PROCEDURES "
                          "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    linhas(QStringLiteral("select 'trigger ' || trim(RDB$TRIGGER_NAME) from RDB$TRIGGERS "
                          "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    linhas(QStringLiteral("select 'generator ' || trim(RDB$GENERATOR_NAME) from RDB$GENERATORS "
                          "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1"));
    QStringList tabelas;
    {
        QSqlQuery consulta(QSqlDatabase::database(conexao));
        consulta.exec(QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                                     "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null order by 1"));
        while (consulta.next())
            tabelas << consulta.value(0).toString();
    }
    for (const QString &tabela : tabelas)
        linhas(QStringLiteral("select '%1 ' || count(*) from \"%1\"").arg(tabela));
    linhas(QStringLiteral("select MODULO || '=' || VERSAO from UVE_VERSOES order by MODULO"));
    return estrutura;
}

// The empty database the build installs beside the program, which a first
// start copies, is the road's own result to the column and the row.
TEST(BancoEmbutido, ModeloInstaladoIgualAoDaEstrada)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(KOLT_MODELO_BANCO)));
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("dados/KOLT.FDB"));
    TBancoEmbutido::CopiarModelo(QStringLiteral(KOLT_MODELO_BANCO), arquivo);
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".novo")));
    EXPECT_TRUE(QFileInfo(arquivo).isWritable());

    const QString nome = QStringLiteral("kolt_teste_modelo");
    TParametrosConexao parametros;
    parametros.Banco = arquivo;
    parametros.Usuario = QStringLiteral("SYSDBA");
    QStringList copia;
    {
        AbrirConexao(nome, parametros);
        copia = tbe_Estrutura(nome);
    }
    RemoverConexao(nome);

    const TBancoTeste estrada(TServidorTeste::Firebird, nome);
    EXPECT_EQ(tbe_Estrutura(nome), copia);
    EXPECT_GT(copia.size(), 1000);
}

// A model that cannot be copied leaves nothing behind and says where.
TEST(BancoEmbutido, ModeloQueNaoSeCopiaNaoDeixaArquivo)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("KOLT.FDB"));
    try {
        TBancoEmbutido::CopiarModelo(QDir(pasta.path()).filePath(QStringLiteral("nao-existe.FDB")), arquivo);
        ADD_FAILURE() << "copiou um modelo que não existe";
    } catch (const EKoltErro &erro) {
        EXPECT_TRUE(erro.Mensagem().contains(QDir::toNativeSeparators(arquivo))) << erro.Mensagem().toStdString();
    }
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".novo")));
}

} // namespace
