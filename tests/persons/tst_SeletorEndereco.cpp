/*
 * Tests how an address is found, listed and added, and how a connection of its own resolves one
 * that came from a postal code. For the lists, typed text and chosen places become SQL conditions,
 * DefinirListaEndereco puts them into a data set, and the codes it returns are compared. Expected
 * codes such as 10 or 100000003 refer to rows that have to be there before a case starts. The
 * cases of the fixture run once per server, while the last one needs no database.
 */
#include "EnderecosTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "DialogosTeste.h"
#include "EnderecoDeFora.h"
#include "Enderecos.h"
#include "ExecuteProcedure.h"
#include "ListasEndereco.h"
#include "PegarImovel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives the cases a direct call to the database procedure, a way to read a list as plain codes,
// and the identity of the main connection.
class SeletorEndereco : public TTesteEnderecos
{
protected:
    // PROC_ID_ENDERECO's row, or -1 when it gave none.
    int IdDoProcedimento(const QString &incluir, const QString &nome, const QString &bairro, const QString &tipo,
                         const QString &cidade, const QString &estado)
    {
        // The transaction surrounds the query because the procedure can insert. Confirming it
        // keeps the new address, so that a later GetIDEndereco can find the same row.
        TTransacao transacao(AliasPadrao);
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral(
            "select IDENDERECO from PROC_ID_ENDERECO(:INCLUIR, :LOGRA, :PREFIXO, '', :BAIRRO, :MUNICIPIO, :ESTADO)"));
        // "S" lets the procedure add a missing address, while "N" only looks it up and gives no
        // row when there is none.
        consulta.Vincular(QStringLiteral("INCLUIR"), incluir);
        consulta.Vincular(QStringLiteral("LOGRA"), nome);
        consulta.Vincular(QStringLiteral("PREFIXO"), tipo);
        consulta.Vincular(QStringLiteral("BAIRRO"), bairro);
        consulta.Vincular(QStringLiteral("MUNICIPIO"), cidade);
        consulta.Vincular(QStringLiteral("ESTADO"), estado);
        consulta.Executar();
        const int id = consulta.Proximo() ? consulta.Valor(0).toInt() : -1;
        // The result is closed before the commit, so that no open cursor is left on the
        // transaction.
        consulta.Query().finish();
        transacao.Confirmar();
        return id;
    }

    // The codes a list shows, in ascending order.
    QList<int> Codigos(TListaEndereco lista, const TCondicaoSQL &filtro, const TCondicaoSQL &busca)
    {
        TConjuntoDados dados;
        dados.DefinirConexao(AliasPadrao);
        DefinirListaEndereco(dados, lista, filtro, busca, QStringLiteral("202601"));
        dados.Abrir();
        QList<int> codigos;
        // Outside addresses are identified by another column than the other lists, so reading the
        // wrong one would fail to give the codes.
        const QString campo = lista == TListaEndereco::Externos ? QStringLiteral("CODLOGRA") : QStringLiteral("REFLOGRA");
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            codigos.append(dados.Valor(campo).toInt());
        // Sorting frees the comparison from the display order, which may vary with the server.
        // Duplicates stay in, so a row listed twice still makes a case fail.
        std::sort(codigos.begin(), codigos.end());
        return codigos;
    }

    QString ConexaoPrincipal()
    {
        // The dialect supplies both the expression for the session's id and the form of a select
        // without a table, as servers differ in both.
        const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
        return Banco().Valor(dialeto.SelectSemTabela(dialeto.IdConexao())).toString();
    }
};

// The procedure a postal-code choice runs and the program's own lookup give
// one id for the same texts, whichever of them made the address. A street
// type keyed by letters is no code the registers can keep: both take it as
// an unknown type.
TEST_P(SeletorEndereco, ProcedimentoEGetIDEnderecoDaoOMesmoId)
{
    // Registers a street type whose key is made of letters, which the last two cases use: one
    // created by the procedure, the other by the program.
    Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (26, 'TV', 'TRAVESSA')"));
    struct TCaso {
        const char *nome;
        const char *bairro;
        const char *tipo;
        const char *cidade;
        const char *estado;
        bool procedimentoPrimeiro;
    };
    // The texts vary in capitals, accents, spacing and symbols, and some name no known city or no
    // city at all. The flag alternates which side creates the address, so each side must also find
    // what the other wrote.
    const TCaso casos[] = {
        {"das Palmeiras", "CENTRO", "rua", "Santa Rita", "PB", true},
        {"Nova", "Bairro Novo", "RUA", "  SANTA   RITA ", "pb", false},
        {"O'Neil %_\\ ção", "Sé", "Avenida", "João Pessoa", "PB", true},
        {"Beira Mar", "Tambaú", "AVENIDA", "JOAO PESSOA", "PB", false},
        {"Sem Cidade", "Centro", "BECO", "Atlântida", "ZZ", true},
        {"Sem Nome de Cidade", "", "", "", "PB", false},
        {"Estreita", "Centro", "travessa", "Santa Rita", "PB", true},
        {"Larga", "Centro", "Travessa", "Santa Rita", "PB", false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QString::fromUtf8(caso.nome);
        const QString bairro = QString::fromUtf8(caso.bairro);
        const QString tipo = QString::fromUtf8(caso.tipo);
        const QString cidade = QString::fromUtf8(caso.cidade);
        const QString estado = QString::fromUtf8(caso.estado);
        // Looking without permission to add must give -1. This shows that the address is new and
        // that the look itself creates nothing.
        EXPECT_EQ(IdDoProcedimento(QStringLiteral("N"), nome, bairro, tipo, cidade, estado), -1);
        int primeiro = 0;
        int segundo = 0;
        if (caso.procedimentoPrimeiro) {
            primeiro = IdDoProcedimento(QStringLiteral("S"), nome, bairro, tipo, cidade, estado);
            segundo = GetIDEndereco(nome, bairro, tipo, cidade, estado, QString());
        } else {
            primeiro = GetIDEndereco(nome, bairro, tipo, cidade, estado, QString());
            segundo = IdDoProcedimento(QStringLiteral("S"), nome, bairro, tipo, cidade, estado);
        }
        EXPECT_GT(primeiro, 0);
        EXPECT_EQ(segundo, primeiro);
        // The same look that gave -1 before now gives the id, so the address was kept and can be
        // found without adding.
        EXPECT_EQ(IdDoProcedimento(QStringLiteral("N"), nome, bairro, tipo, cidade, estado), primeiro);
    }
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from DRYX_LOGRA where L004 in ('Estreita', 'Larga') "
                                           "and L008 = -1 and L003 = '-1'")).toInt(),
              2);
    // The street of the client municipality already there is found, not
    // added; the first new outside address follows the highest code.
    EXPECT_EQ(IdDoProcedimento(QStringLiteral("S"), QStringLiteral("DAS FLORES"), QStringLiteral("CENTRO"),
                               QStringLiteral("RUA"), QStringLiteral("Santa Rita"), QStringLiteral("PB")),
              10);
    // The highest code at the start is 100000003, so the first address added must take 100000004.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select min(E000) from DRYX_ENDERECOS where E000 > 100000003")).toInt(),
              100000004);
}

TEST_P(SeletorEndereco, PrimeiroEnderecoDeForaDeUmaTabelaVazia)
{
    Banco().Executar(QStringLiteral("delete from DRYX_ENDERECOS"));
    // Numbering starts at 100000001 when there is nothing to follow. Asking for the next code does
    // not use it up, since the inclusion below receives the same number.
    EXPECT_EQ(ProximoCodigoEnderecoDeFora(AliasPadrao), 100000001);
    TDialogosTeste dialogos;
    TNovoEnderecoDeFora novo{QStringLiteral("RUA UM"), QStringLiteral("CENTRO"), QStringLiteral("2"), {}, {}};
    EXPECT_EQ(IncluirEnderecoDeFora(AliasPadrao, novo).Codigo, 100000001);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select E010 from DRYX_ENDERECOS where E000 = 100000001")).toString(), "S");
}

TEST_P(SeletorEndereco, NovoEnderecoDeFora)
{
    struct TCaso {
        const char *nome;
        const char *bairro;
        bool resposta;          // to the reactivation question
        bool aceita;
        int codigo;
        const char *mensagem;   // empty: none
    };
    // The rows share one database and depend on their order. The inactive RUA VELHA is first
    // declined, then reactivated; the O'Neil street is first added, then refused as a duplicate. A
    // reactivation counts as accepted but brings no new code, hence the 0.
    const TCaso casos[] = {
        {"", "BESSA", false, false, 0, "Nome do Logradrouro não pode estar vazio"},
        {"RUA NOVA", "  ", false, false, 0, "Bairro não pode estar vazio"},
        {"RUA DAS ACACIAS", "BESSA", false, false, 0, "Logradouro já cadastrado"},
        {"RUA VELHA", "BESSA", false, false, 0, ""},
        {"RUA VELHA", "BESSA", true, true, 0, ""},
        {"O'Neil %_\\", "BESSA", false, true, 100000004, ""},
        {"O'Neil %_\\", "BESSA", false, false, 0, "Logradouro já cadastrado"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.nome) + " / " + caso.bairro + (caso.resposta ? " sim" : ""));
        TDialogosTeste dialogos;
        // An answer is queued even where no question is expected; it goes away with the object, so
        // it cannot answer a later case.
        dialogos.respostas.enqueue(caso.resposta);
        const TNovoEnderecoDeFora novo{QString::fromUtf8(caso.nome), QString::fromUtf8(caso.bairro),
                                       QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("5")};
        TInclusaoEnderecoDeFora inclusao;
        // If the call throws, the assignment never happens and inclusao keeps its initial values,
        // which must then read as not accepted with code 0.
        const auto recusa = Lancado<ERecusa>([&] { inclusao = IncluirEnderecoDeFora(AliasPadrao, novo); });
        EXPECT_EQ(inclusao.Aceita, caso.aceita);
        EXPECT_EQ(inclusao.Codigo, caso.codigo);
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
        const QString mensagem = QString::fromUtf8(caso.mensagem);
        if (mensagem.isEmpty()) {
            // Declining the reactivation is a choice and not an error: nothing is thrown, and only
            // Aceita tells it from a success.
            EXPECT_FALSE(recusa.has_value());
        } else {
            ASSERT_TRUE(recusa.has_value());
            EXPECT_EQ(recusa->Mensagem(), mensagem);
            EXPECT_EQ(recusa->Titulo(), QStringLiteral("Atenção"));
        }
    }
    // The inactive address was reactivated in place, not added again.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select E010 from DRYX_ENDERECOS where E000 = 100000003")).toString(), "S");
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from DRYX_ENDERECOS where E003 = 'RUA VELHA'")).toInt(), 1);
    // The five values of the new address are given by position, so this confirms that the last one
    // reaches its column.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select E002 from DRYX_ENDERECOS where E000 = 100000004")).toString(), "5");
}

// Digits search the code, any other text the name; what the clerk types is
// searched for as it stands, never read as SQL or as a pattern.
TEST_P(SeletorEndereco, BuscaNasSecoes)
{
    struct TCaso {
        const char *texto;
        TModoBusca modo;
        QList<int> codigos;
    };
    // The text "5" finds 10 and 11 but not 15, as it is compared with the street's code and not
    // with the code listed. The minus sign makes "-5" a text. Percent, underscore and backslash
    // match only the street that contains them. The thirty-digit number exceeds any integer column
    // and must give an empty list, not an error.
    const TCaso casos[] = {
        {"", TModoBusca::Contenha, {10, 11, 12, 15}},
        {"5", TModoBusca::Contenha, {10, 11}},
        {"flores", TModoBusca::Contenha, {10, 11}},
        {"-5", TModoBusca::Contenha, {}},
        {"AVENIDA BRASIL", TModoBusca::IgualA, {12}},
        {"avenida", TModoBusca::IgualA, {}},
        {"ave", TModoBusca::ComecaCom, {12}},
        {"brasil", TModoBusca::ComecaCom, {}},
        {"'", TModoBusca::Contenha, {15}},
        {"%", TModoBusca::Contenha, {15}},
        {"_", TModoBusca::Contenha, {15}},
        {"\\", TModoBusca::Contenha, {15}},
        {"0%_", TModoBusca::Contenha, {15}},
        {"%", TModoBusca::IgualA, {}},
        {"123456789012345678901234567890", TModoBusca::Contenha, {}},
        {"123456789012345678901234567890", TModoBusca::IgualA, {}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        const TCondicaoSQL busca =
            CondicaoBuscaEndereco(AliasPadrao, QString::fromUtf8(caso.texto), TListaEndereco::Secoes, caso.modo);
        EXPECT_EQ(Codigos(TListaEndereco::Secoes, TCondicaoSQL(), busca), caso.codigos);
    }
    EXPECT_EQ(Codigos(TListaEndereco::Secoes, CondicaoBairro(2), TCondicaoSQL()), (QList<int>{12, 15}));
    // Without sections a street is one row per district.
    const TCondicaoSQL rua5 = CondicaoBuscaEndereco(AliasPadrao, QStringLiteral("5"), TListaEndereco::Logradouros,
                                                    TModoBusca::Contenha);
    // The two sections 10 and 11 of street 5 fold into one row, shown under the lower code.
    EXPECT_EQ(Codigos(TListaEndereco::Logradouros, TCondicaoSQL(), rua5), QList<int>{10});
    EXPECT_EQ(ReferencialDoLogradouro(AliasPadrao, 5, 1), 10);
    // An unknown street gives 0, not an exception.
    EXPECT_EQ(ReferencialDoLogradouro(AliasPadrao, 99, 1), 0);
}

TEST_P(SeletorEndereco, BuscaELugaresDosEnderecosDeFora)
{
    // The three flags say which places narrow the list.
    struct TCaso {
        const char *nome;
        const char *uf;
        const char *cidade;
        const char *bairro;
        bool estado, cidadeMarcada, bairroMarcado;
        QList<int> codigos;
    };
    // Once the city is marked, it decides and not the state: PB alone gives 100000001, but PB with
    // city 3 gives 100000002, the same as PE with city 3. Code 100000003 belongs to the inactive
    // address and is not listed. Quotes and pattern signs are compared as plain text and find
    // nothing.
    const TCaso casos[] = {
        {"", "", "", "", false, false, false, {100000001, 100000002}},
        {"", "PB", "", "", true, false, false, {100000001}},
        {"", "PB", "3", "", true, true, false, {100000002}},
        {"", "PB", "2", "BOA VISTA", true, true, true, {}},
        {"", "PE", "3", "BOA VISTA", true, true, true, {100000002}},
        {"aurora", "", "", "", false, false, false, {100000002}},
        {"100000001", "", "", "", false, false, false, {100000001}},
        {"100000003", "", "", "", false, false, false, {}},
        {"%", "'", "'", "%", true, true, true, {}},
        {"_", "\\", "1' or '1'='1", "", true, true, false, {}},
        {"123456789012345678901234567890", "", "", "", false, false, false, {}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.nome) + " " + caso.uf + " " + caso.cidade + " " + caso.bairro);
        const TCondicaoSQL lugar = CondicaoLugarExterno(
            AliasPadrao, QString::fromUtf8(caso.uf), QString::fromUtf8(caso.cidade), QString::fromUtf8(caso.bairro),
            caso.estado, caso.cidadeMarcada, caso.bairroMarcado);
        const TCondicaoSQL busca = CondicaoBuscaEndereco(AliasPadrao, QString::fromUtf8(caso.nome),
                                                         TListaEndereco::Externos, TModoBusca::Contenha);
        EXPECT_EQ(Codigos(TListaEndereco::Externos, lugar, busca), caso.codigos);
    }
}

// The worker resolves the address on a connection of its own and hands back
// the id the program's lookup gives; a failure comes back as a message.
TEST_P(SeletorEndereco, IdDoCEPNumaConexaoPropria)
{
    // The street type comes before the district here, while GetIDEndereco takes them the other way
    // round. All fields are strings, so a swap would still compile.
    const TEnderecoCEP endereco{QStringLiteral("Beira Rio"), QStringLiteral("Avenida"), QStringLiteral("Centro"),
                                QStringLiteral("João Pessoa"), QStringLiteral("PB")};
    const TIdEnderecoCEP resultado = BuscarIdEnderecoCEP(AliasPadrao, endereco);
    EXPECT_TRUE(resultado.Erro.isEmpty()) << resultado.Erro.toStdString();
    ASSERT_TRUE(resultado.Id.has_value());
    // This look-up runs on the main connection after the worker has finished, so it gives the same
    // id only if the worker committed its address.
    EXPECT_EQ(*resultado.Id, GetIDEndereco(endereco.Logradouro, endereco.Bairro, endereco.TipoLogradouro,
                                           endereco.Municipio, endereco.UF, QString()));
    EXPECT_NE(QString::number(resultado.ConexaoServidor), ConexaoPrincipal());
    // Without this check, an id that was never filled in would pass the comparison above simply by
    // being different.
    EXPECT_NE(resultado.ConexaoServidor, 0);

    // An unknown connection name must come back as a filled Erro and an empty Id, with no
    // exception reaching the caller.
    const TIdEnderecoCEP falha = BuscarIdEnderecoCEP(QStringLiteral("ConexaoQueNaoExiste"), endereco);
    EXPECT_FALSE(falha.Erro.isEmpty());
    EXPECT_FALSE(falha.Id.has_value());
}

TEST_P(SeletorEndereco, ColacaoDasColunasDoCEP)
{
    EXPECT_TRUE(ColunasForaDaColacaoCEP(AliasPadrao).isEmpty());
    // Where the server does not set collation by column, there is nothing to alter, and the case
    // ends after the first check.
    if (!TDialeto::DaConexao(AliasPadrao).ColacaoPorColuna())
        return;
    // One column is moved off the expected collation, and the check must then name exactly that
    // table and column.
    TornarL002Simples();
    const QList<QPair<QString, QString>> esperado{{QStringLiteral("DRYX_LOGRA"), QStringLiteral("L002")}};
    EXPECT_EQ(ColunasForaDaColacaoCEP(AliasPadrao), esperado);
}

// Working with one kind of address fixes the type, and later attempts to change it have no effect.
// Working with both kinds lets the type be chosen again.
TEST(PegarImovel, TrabalharComFixaOTipoDeEndereco)
{
    TPegarImovel pegar;
    EXPECT_EQ(pegar.Referencial(), -1);
    EXPECT_EQ(pegar.Titulo(), QStringLiteral("Endereços"));
    pegar.SetTrabalharCom(TTipo::Externo);
    EXPECT_EQ(pegar.TipoDeEndereco(), tExterno);
    // The request for the internal type is ignored here, because the object is set to work with
    // outside addresses only.
    pegar.SetTipoDeEndereco(tInterno);
    EXPECT_EQ(pegar.TipoDeEndereco(), tExterno);
    pegar.SetTrabalharCom(TTipo::Interno);
    EXPECT_EQ(pegar.TipoDeEndereco(), tInterno);
    pegar.SetTrabalharCom(TTipo::Ambos);
    pegar.SetTipoDeEndereco(tExterno);
    EXPECT_EQ(pegar.TipoDeEndereco(), tExterno);
}

// Stands inside the unnamed namespace because the fixture is declared there. It does not touch the
// PegarImovel case, which is a plain TEST and runs once.
INSTANTIATE_TEST_SUITE_P(Servidores, SeletorEndereco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
