#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "TabelasLiberadasTeste.h"
#include "Info.h"
#include "CamposDicionario.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "DialogosTeste.h"
#include "ExecutorSQL.h"
#include "RelatorioRapido.h"
#include "SQLRelatorioUsuario.h"

#include <gtest/gtest.h>

#include <QHash>

// The simple quick report's statement over the debt register: which columns
// it shows and hides, under which captions, and the rows it reads.

namespace tstSQLRelatorioUsuario {

using TLinha = QHash<QString, QString>;

class SQLRelatorioUsuario : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // The reports read only the tables granted to the user.
        LiberarTabelas(Info.Codigo_Usuario);
        // Descriptive table 12 describes the filing state and the module.
        Banco().Executar(QStringLiteral("delete from UVE_TABELAS_DESCRITIVAS where ID = 12"));
        for (const auto &[chave, descricao] : Descricoes())
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) "
                                       "values (12, :C, :D, 'S')"),
                        {{QStringLiteral("C"), chave}, {QStringLiteral("D"), descricao}});
    }

    static QList<std::pair<QString, QString>> Descricoes()
    {
        return {{QStringLiteral("N"), QStringLiteral("Não Ajuizado")},
                {QStringLiteral("P"), QStringLiteral("Em Ajuizamento")},
                {QStringLiteral("S"), QStringLiteral("Em Execução")},
                {QStringLiteral("KOLT"), QStringLiteral("Dívida Ativa")},
                {QStringLiteral("IPTU"), QStringLiteral("Imposto Predial")},
                {QStringLiteral("PONF"), QStringLiteral("Imposto Sobre Serviços")},
                {QStringLiteral("BLQ"), QStringLiteral("Contribuição de Melhoria")},
                {QStringLiteral("WEXL"), QStringLiteral("Multas")},
                {QStringLiteral("MURV"), QStringLiteral("Preços Públicos")}};
    }
    static QString Descricao(const QString &chave)
    {
        for (const auto &[c, d] : Descricoes())
            if (c == chave)
                return d;
        return QString();
    }

    static TCampoDicionario Campo(const QString &nome, const QString &descricao, int tipoDado = 0,
                                  const QString &letra = QStringLiteral("C"))
    {
        TCampoDicionario campo;
        campo.Nome = nome;
        campo.Descricao = descricao;
        campo.TipoCampo = letra;
        campo.TipoDado = tipoDado;
        campo.AssociaTabela = tipoDado == 1 ? 12 : 0;
        campo.PossuiVal = tipoDado == 0 || tipoDado == 16;
        campo.DadosRelativos = !campo.PossuiVal;
        return campo;
    }

    // The dictionary fixture, the execution fields after it, and the named
    // fields ticked in the order given.
    static QList<TCampoDicionario> Marcados(QList<TCampoDicionario> dicionario, const QStringList &nomes)
    {
        TCamposRelatorioUsuario campos;
        campos.Definir(dicionario + CamposExecucaoUsuario());
        for (const QString &nome : nomes)
            campos.Marcar(campos.IndiceDe(nome), true);
        return campos.Campos();
    }

    static TSentencaRelatorio Montar(const QList<TCampoDicionario> &campos)
    {
        return MontarRelatorioUsuario(campos, TOpcoesRelatorioUsuario(), AliasPadrao);
    }

    static QStringList Colunas(const TSentencaRelatorio &sentenca, bool ocultas)
    {
        QStringList nomes;
        for (const TColunaRelatorio &coluna : sentenca.Colunas)
            if (coluna.Oculta == ocultas)
                nomes.append(ocultas ? coluna.Nome : coluna.Nome + u'=' + coluna.Rotulo);
        return nomes;
    }

    // Every row of the statement, read a page at a time, by column name.
    static QList<TLinha> Linhas(const TSentencaRelatorio &sentenca)
    {
        TConjuntoDados dados;
        AbrirRelatorio(dados, AliasPadrao, sentenca.SQL, 7);
        dados.LerTodas();
        QList<TLinha> linhas;
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
            TLinha linha;
            for (const TColunaRelatorio &coluna : sentenca.Colunas)
            {
                const QVariant valor = dados.Valor(coluna.Nome);
                linha.insert(coluna.Nome, ValorNulo(valor) ? QString() : valor.toString());
            }
            linhas.append(linha);
        }
        return linhas;
    }

    int Dividas() { return InteiroOuZero(Banco().Valor(QStringLiteral("select count(*) from KOLT_LDIVIDA"))); }
};

// The example: a plain field, a described code with "Dados Associados",
// and two execution fields. The description, the sequence and the status
// text are read for every debt.
TEST_P(SQLRelatorioUsuario, ExemploComDadosAssociados)
{
    const TSentencaRelatorio sentenca =
        Montar(Marcados({Campo(QStringLiteral("D001"), QStringLiteral("Módulo")),
                         Campo(QStringLiteral("D016"), QStringLiteral("Ajuizamento"), 1)},
                        {QStringLiteral("D001"), QStringLiteral("D016"), QStringLiteral("SEQUENCIA"),
                         QStringLiteral("DESCSTATUSPREXEC")}));
    EXPECT_EQ(Colunas(sentenca, false),
              (QStringList{QStringLiteral("D001=Módulo"), QStringLiteral("SEQUENCIA=Sequencia"),
                           QStringLiteral("DESCSTATUSPREXEC=Descrição da Situação do Pr. Execução"),
                           QStringLiteral("D016L=Ajuizamento")}));
    EXPECT_EQ(Colunas(sentenca, true), (QStringList{QStringLiteral("D016"), QStringLiteral("D019")}));

    // Each debt's process: its sequence and status text (none without a
    // process, and none for a status without a text).
    QStringList esperados;
    {
        const QStringList textos = {QStringLiteral("Em Aberto"), QStringLiteral("Em Acordo"),
                                    QStringLiteral("Em Ajuizamento"), QStringLiteral("Quitado"),
                                    QStringLiteral("Cancelado"), QStringLiteral("Suspenso"),
                                    QStringLiteral("Desmembrado")};
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select E.SEQUENCIA, E.STATUS from KOLT_LDIVIDA A "
                                  "left join KOLT_EXECUCAO E on E.ID_EXECUCAO = A.ID_EXECUCAO"));
        c.Executar();
        while (c.Proximo())
            esperados.append((ValorNulo(c.Valor(0)) ? QString() : c.Valor(0).toString()) + u'/'
                             + (ValorNulo(c.Valor(1)) ? QString() : textos.value(c.Valor(1).toInt())));
    }
    const QList<TLinha> linhas = Linhas(sentenca);
    QStringList lidos;
    int comExecucao = 0;
    for (const TLinha &linha : linhas) {
        EXPECT_EQ(linha.value(QStringLiteral("D016L")), Descricao(linha.value(QStringLiteral("D016"))));
        lidos.append(linha.value(QStringLiteral("SEQUENCIA")) + u'/' + linha.value(QStringLiteral("DESCSTATUSPREXEC")));
        comExecucao += linha.value(QStringLiteral("DESCSTATUSPREXEC")).isEmpty() ? 0 : 1;
    }
    esperados.sort();
    lidos.sort();
    EXPECT_EQ(lidos, esperados);
    EXPECT_GT(comExecucao, 0);
}

// A field's expression comes from the dictionary and may read any table:
// the report runs only when every table its statement reads is granted to
// the clerk, and is refused naming the first one that is not, wherever the
// expression names it (its FROM, a join, a subquery); a function that
// changes the session never runs. A supervisor reads every table.
TEST_P(SQLRelatorioUsuario, TabelasSemPermissaoRecusadas)
{
    const auto campoExpressao = [](const QString &expressao) {
        TCampoDicionario campo = Campo(QStringLiteral("D019"), QStringLiteral("Inscrição"), 4);
        campo.TabelaExterna = QStringLiteral("SQL");
        campo.Parametros = QStringLiteral(";;") + expressao;
        campo.Selecionar = true;
        return campo;
    };
    // Every table granted but the users' and the one-row system table.
    LiberarTabelas(Info.Codigo_Usuario, {QStringLiteral("UVE_USUARIOS"), QStringLiteral("RDB$DATABASE")});
    const bool administrador = Info.SysAdmin;
    Info.SysAdmin = false;
    struct Caso {
        const char *Nome;
        QString Expressao;
        QString Recusa;
    };
    const QString usuarios = QStringLiteral("Pesquisa não Autorizada em UVE_USUARIOS");
    const Caso casos[] = {
        {"senha dos usuários", QStringLiteral("select max(U.SENHA) from UVE_USUARIOS U"), usuarios},
        {"numa junção",
         QStringLiteral("select max(U.SENHA) from UVE_USUARIO_COMPLEMENTO C "
                        "join UVE_USUARIOS U on U.CODIGO_USUARIO = C.CODIGO_USUARIO"),
         usuarios},
        {"numa subconsulta",
         QStringLiteral("select count(*) from UVE_USUARIO_COMPLEMENTO C where C.CODIGO_USUARIO in "
                        "(select U.CODIGO_USUARIO from uve_usuarios U where U.SENHA is not null)"),
         usuarios},
        {"tabela do sistema", QStringLiteral("select max(1) from RDB$DATABASE"),
         QStringLiteral("Pesquisa não Autorizada em RDB$DATABASE")},
        {"ajuste da sessão", Postgres() ? QStringLiteral("select set_config('search_path', 'x', false)")
                                        : QStringLiteral("select rdb$set_context('USER_SESSION', 'X', '1') from RDB$DATABASE"),
         QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        const TSentencaRelatorio sentenca = Montar({campoExpressao(c.Expressao)});
        EXPECT_TRUE(sentenca.SQL.contains(c.Expressao)) << sentenca.SQL.toStdString();
        TConjuntoDados dados;
        try {
            AbrirRelatorio(dados, AliasPadrao, sentenca.SQL, 7);
            ADD_FAILURE() << "sem recusa";
        } catch (const ESQLNaoPermitido &e) {
            if (!c.Recusa.isEmpty())
                EXPECT_EQ(e.Mensagem(), c.Recusa);
        }
        EXPECT_FALSE(dados.Ativo());
    }
    // Granted, or for a supervisor, the report reads.
    const TSentencaRelatorio senhas = Montar({campoExpressao(QStringLiteral("select max(U.NOME) from UVE_USUARIOS U"))});
    Info.SysAdmin = true;
    TConjuntoDados dados;
    EXPECT_NO_THROW(AbrirRelatorio(dados, AliasPadrao, senhas.SQL, 7));
    EXPECT_TRUE(dados.Ativo());
    Info.SysAdmin = false;
    LiberarTabelas(Info.Codigo_Usuario);
    TConjuntoDados liberado;
    EXPECT_NO_THROW(AbrirRelatorio(liberado, AliasPadrao, senhas.SQL, 7));
    EXPECT_TRUE(liberado.Ativo());
    Info.SysAdmin = administrador;
}

// Unticked, the description takes the code's name and "_1": the code
// shows, the description stays hidden.
TEST_P(SQLRelatorioUsuario, SemDadosAssociadosMostraOCodigo)
{
    QList<TCampoDicionario> campos = Marcados({Campo(QStringLiteral("D016"), QStringLiteral("Ajuizamento"), 1)},
                                              {QStringLiteral("D016")});
    campos[0].DadosRelativos = false;
    const TSentencaRelatorio sentenca = Montar(campos);
    EXPECT_EQ(Colunas(sentenca, false), QStringList{QStringLiteral("D016=Ajuizamento")});
    EXPECT_EQ(Colunas(sentenca, true), (QStringList{QStringLiteral("D019"), QStringLiteral("D016_1")}));
    for (const TLinha &linha : Linhas(sentenca))
        EXPECT_EQ(linha.value(QStringLiteral("D016_1")), Descricao(linha.value(QStringLiteral("D016"))));
}

TEST_P(SQLRelatorioUsuario, ColunasPorEscolha)
{
    const struct {
        const char *nome;
        QList<TCampoDicionario> dicionario;
        QStringList marcados;
        QStringList visiveis;
        QStringList ocultas;
    } casos[] = {
        {"sem descrição, uma constante oculta",
         {Campo(QStringLiteral("D001"), QStringLiteral("Módulo"))},
         {QStringLiteral("D001")},
         {QStringLiteral("D001=Módulo")},
         {QStringLiteral("D019"), QStringLiteral("CONSTANT")}},
        {"a identificação marcada vem uma vez",
         {Campo(QStringLiteral("D001"), QStringLiteral("Módulo")), Campo(QStringLiteral("D019"), QStringLiteral("Origem"))},
         {QStringLiteral("D019"), QStringLiteral("D001")},
         {QStringLiteral("D019=Origem"), QStringLiteral("D001=Módulo")},
         {QStringLiteral("CONSTANT")}},
        {"um campo calculado não dá coluna",
         {Campo(QStringLiteral("D001"), QStringLiteral("Módulo")), Campo(QStringLiteral("D009"), QStringLiteral("Valor"), 3, QStringLiteral("N"))},
         {QStringLiteral("D001"), QStringLiteral("D009")},
         {QStringLiteral("D001=Módulo")},
         {QStringLiteral("D019"), QStringLiteral("CONSTANT")}},
        {"o arrematamento em texto",
         {Campo(QStringLiteral("D001"), QStringLiteral("Módulo"))},
         {QStringLiteral("D001"), QStringLiteral("ARREMATADO")},
         {QStringLiteral("D001=Módulo"), QStringLiteral("ARREMATADO=Arrematado")},
         {QStringLiteral("D019"), QStringLiteral("CONSTANT")}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TSentencaRelatorio sentenca = Montar(Marcados(caso.dicionario, caso.marcados));
        EXPECT_EQ(Colunas(sentenca, false), caso.visiveis);
        EXPECT_EQ(Colunas(sentenca, true), caso.ocultas);
        EXPECT_EQ(Linhas(sentenca).size(), Dividas());
    }
}

// Two fields of one descriptive table each get their own join.
TEST_P(SQLRelatorioUsuario, DuasDescricoesDaMesmaTabela)
{
    const TSentencaRelatorio sentenca =
        Montar(Marcados({Campo(QStringLiteral("D001"), QStringLiteral("Módulo"), 1),
                         Campo(QStringLiteral("D016"), QStringLiteral("Ajuizamento"), 1)},
                        {QStringLiteral("D001"), QStringLiteral("D016")}));
    const QList<TLinha> linhas = Linhas(sentenca);
    ASSERT_EQ(linhas.size(), Dividas());
    for (const TLinha &linha : linhas) {
        EXPECT_EQ(linha.value(QStringLiteral("D001L")), Descricao(linha.value(QStringLiteral("D001"))));
        EXPECT_EQ(linha.value(QStringLiteral("D016L")), Descricao(linha.value(QStringLiteral("D016"))));
    }
}

TEST_P(SQLRelatorioUsuario, TipoDeCampoInvalido)
{
    const QString recusa = Recusa([] {
        Montar(Marcados({Campo(QStringLiteral("D001"), QStringLiteral("Módulo"), 0, QStringLiteral("X"))},
                        {QStringLiteral("D001")}));
    });
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Tipo de Dado Inválido para o Campo D001 da Tabela KOLT_LDIVIDA")))
        << recusa.toStdString();
    // A dictionary name that is no SQL name never reaches the statement.
    EXPECT_THROW(Montar(Marcados({Campo(QStringLiteral("D001 --"), QStringLiteral("Módulo"))}, {QStringLiteral("D001 --")})),
                 ENomeSQLInvalido);
}

// A new database ships the debt register's dictionary, under the name the
// register's filter knows it by: the quick report offers its fields.
TEST_P(SQLRelatorioUsuario, ListaDoDicionarioDoBancoNovo)
{
    TCamposRelatorioUsuario campos;
    campos.Preparar(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"));
    QHash<QString, QString> descricoes;
    for (const TCampoDicionario &campo : campos.Campos())
        descricoes.insert(campo.Nome, campo.Descricao);
    EXPECT_EQ(descricoes.value(QStringLiteral("D000")), QStringLiteral("Ref. da Dívida"));
    EXPECT_EQ(descricoes.value(QStringLiteral("D019")), QStringLiteral("Inscrição Origem"));
}

// The field list as the dictionary gives it, and the ticks' positions.
TEST_P(SQLRelatorioUsuario, ListaDoDicionario)
{
    Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_DADOS where upper(TABELA) = 'KOLT_LDIVIDA'"));
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                    "TIPO_DADO, APRESENTACAO, ASSOCIA_TABELA) values ('KOLT_LDIVIDA', 'D016', "
                                    "'Ajuizamento', 'C', 1, 1, 12)"));
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                    "TIPO_DADO, APRESENTACAO) values ('KOLT_LDIVIDA', 'D001', 'Módulo', 'C', 16, 1)"));
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                    "TIPO_DADO) values ('KOLT_LDIVIDA', 'D009', 'Oculto', 'N', 0)"));
    TCamposRelatorioUsuario campos;
    campos.Preparar(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"));
    ASSERT_EQ(campos.Campos().size(), 2 + 33);
    EXPECT_EQ(campos.Campos().at(0).Nome, QStringLiteral("D001"));
    EXPECT_TRUE(campos.Campos().at(0).PossuiVal);
    EXPECT_TRUE(campos.Campos().at(1).DadosRelativos);
    EXPECT_EQ(campos.Campos().at(1).AssociaTabela, 12);
    EXPECT_EQ(campos.Campos().at(3).Descricao, QStringLiteral("Sequencia"));

    // Ticking A, B, C, unticking B and ticking D: the later positions move
    // up, so no two fields share a place and none is skipped.
    campos.Marcar(0, true);
    campos.Marcar(1, true);
    campos.Marcar(2, true);
    campos.Marcar(1, false);
    EXPECT_EQ(campos.Campos().at(0).Posicao, 0);
    EXPECT_EQ(campos.Campos().at(2).Posicao, 1);
    campos.Marcar(3, true);
    EXPECT_EQ(campos.Campos().at(3).Posicao, 2);
    EXPECT_EQ(campos.Campos().at(1).Posicao, -1);
    EXPECT_EQ(campos.MaxPosicao(), 2);
    campos.Marcar(0, false);
    EXPECT_EQ(campos.Campos().at(2).Posicao, 0);
    EXPECT_EQ(campos.Campos().at(3).Posicao, 1);
}


// A stored report's items applied to a fresh list: a field no longer
// offered is skipped, the stored places are numbered again from 0, and the
// choice stored from the report page follows the columns' order.
TEST_P(SQLRelatorioUsuario, ItensArmazenados)
{
    TCamposRelatorioUsuario campos;
    campos.Definir({Campo(QStringLiteral("D001"), QStringLiteral("Módulo")),
                    Campo(QStringLiteral("D016"), QStringLiteral("Ajuizamento"), 1),
                    Campo(QStringLiteral("D019"), QStringLiteral("Inscrição"))});
    campos.Marcar(0, true);
    const auto item = [](const QString &campo, int posicao, bool associado, int tipo = 0) {
        TItemRelatorioRapido i;
        i.Campo = campo;
        i.Posicao = posicao;
        i.Associado = associado;
        i.CampoExtra = QStringLiteral("N");
        i.Tipo = tipo;
        return i;
    };
    campos.AplicarItens({item(QStringLiteral("D019"), 2, false), item(QStringLiteral("D099"), 4, false),
                         item(QStringLiteral("D016"), 7, false), item(QStringLiteral("REFERENCIAL"), 0, false, 1)});
    EXPECT_FALSE(campos.Campos().at(0).Selecionar);
    EXPECT_EQ(campos.Campos().at(2).Posicao, 0);
    EXPECT_EQ(campos.Campos().at(1).Posicao, 1);
    EXPECT_FALSE(campos.Campos().at(1).DadosRelativos);
    EXPECT_EQ(campos.MaxPosicao(), 1);
    campos.Marcar(0, true);
    EXPECT_EQ(campos.Campos().at(0).Posicao, 2);

    // Stored from the report page: the rank of each field's column (the
    // description column "L" of a described field), in the order shown.
    QStringList ordem;
    for (const TCampoEscolhido &e :
         campos.Escolhidos({QStringLiteral("D001"), QStringLiteral("d016l"), QStringLiteral("D019")}))
        ordem.append(e.Campos + u'@' + QString::number(e.Posicao));
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("D001@0"), QStringLiteral("D016@1"), QStringLiteral("D019@2")}));
    ordem.clear();
    for (const TCampoEscolhido &e : campos.Escolhidos())
        ordem.append(e.Campos + u'@' + QString::number(e.Posicao));
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("D001@2"), QStringLiteral("D016@1"), QStringLiteral("D019@0")}));
}

INSTANTIATE_TEST_SUITE_P(Servidores, SQLRelatorioUsuario, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstSQLRelatorioUsuario
