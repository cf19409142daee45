// Execution batches on both servers: the new-batch rules, the groups the
// three ways of adding debts give, what an add or a removal clears, the
// protest hand-over, the remembered choices of the filter and the signers.

#include "AdicionarInscricoes.h"
#include "Assinantes.h"
#include "AtualizadorTeste.h"
#include "ConsultaPartes.h"
#include "CriticaLote.h"
#include "CriticaPartes.h"
#include "ExecucaoCritica.h"
#include "GeradorProtocoloForum.h"
#include "ImportacaoNotificacoes.h"
#include "ItensLote.h"
#include "ListaBloqueio.h"
#include "LoteExecucao.h"
#include "NumeracaoCDA.h"
#include "PreAjuizamento.h"
#include "relDividasAjuizar.h"

#include "AtualizadorDivida.h"
#include "Fabricas.h"
#include "Banco.h"
#include "CatalogoBanco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConexaoThread.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Info.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>

namespace {

// The rules of the new-batch dialog need no database.
TEST(NovoLoteExecucao, ModosSeguemEFMANUAL)
{
    struct TCaso {
        const char *nome;
        const char *efmanual;
        QStringList textos;
    };
    // The codes read as 0 Manual, 1 Arquivo Remessa, 2 Eletrônico and 3 Protesto, and the dialog
    // keeps the order of the parameter. In "9, 2x,a" the 9 is no known mode and the letter no
    // number, while " 2x" still counts as 2. An empty parameter falls back to Manual, so the
    // dialog is not left without a mode.
    const TCaso casos[] = {
        {"ordem da lista", "0,3", {QStringLiteral("Manual"), QStringLiteral("Protesto")}},
        {"invertida", "3,1,0", {QStringLiteral("Protesto"), QStringLiteral("Arquivo Remessa"), QStringLiteral("Manual")}},
        {"entradas estranhas", "9, 2x,a", {QStringLiteral("Eletrônico")}},
        {"vazia", "", {QStringLiteral("Manual")}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QStringList textos;
        for (const TModoExecucao &modo : ModosNovoLote(QString::fromLatin1(caso.efmanual)))
            textos.append(modo.Texto);
        EXPECT_EQ(textos, caso.textos);
    }
}

TEST(NovoLoteExecucao, AgrupamentoSegueLOTEGRUP)
{
    struct TCaso {
        int lotegrup;
        int itens;
        bool habilitado;
        int indice;
        int gravado;
    };
    // LOTEGRUP 0 leaves a single choice, saved as 0. The other values offer three choices, and the
    // saved number is the index plus one. The value fixes both the chosen index and whether the
    // clerk may change it: 3 and 6 both start on index 1 and save 2, but only 6 leaves the box
    // enabled.
    for (const TCaso &caso : {TCaso{0, 1, false, 0, 0}, TCaso{1, 3, true, 0, 1}, TCaso{2, 3, false, 0, 1},
                              TCaso{3, 3, false, 1, 2}, TCaso{4, 3, false, 2, 3}, TCaso{6, 3, true, 1, 2},
                              TCaso{7, 3, true, 2, 3}}) {
        SCOPED_TRACE(caso.lotegrup);
        const TAgrupamentoNovoLote agrupamento = AgrupamentoNovoLote(caso.lotegrup);
        EXPECT_EQ(agrupamento.Itens.size(), caso.itens);
        EXPECT_EQ(agrupamento.Habilitado, caso.habilitado);
        EXPECT_EQ(agrupamento.Indice, caso.indice);
        EXPECT_EQ(agrupamento.Gravado(agrupamento.Indice), caso.gravado);
    }
    EXPECT_EQ(AgrupamentoNovoLote(3).Itens.value(1), QStringLiteral("Contribuinte"));
    EXPECT_EQ(AgrupamentoNovoLote(0).Itens, QStringList{QStringLiteral("Livre")});
}

// Values that do not read back fall back to their defaults; the rest of the
// file still counts.
TEST(PreferenciasAdicionar, ValoresIlegiveisVoltamAoPadrao)
{
    QTemporaryDir pasta;
    // The folders DATA/KOLT do not exist in the fresh directory, so Gravar has to create them
    // before what it wrote can be read back.
    const QString arquivo = pasta.filePath(QStringLiteral("DATA/KOLT/EFAD.PRM"));
    // With no file at all the start year is the one handed in as the current year, not zero.
    EXPECT_EQ(TPreferenciasAdicionar::Ler(arquivo, 2026).AnoInicial, 2026);
    TPreferenciasAdicionar gravadas;
    gravadas.Modulo = 4;
    gravadas.Limite = 30;
    gravadas.AnoInicial = 2015;
    gravadas.AnoFinal = 2020;
    gravadas.Minimo = 1234.5;
    gravadas.Inscricao = QStringLiteral("01.02");
    gravadas.Sem00 = true;
    gravadas.Gravar(arquivo);
    const TPreferenciasAdicionar lidas = TPreferenciasAdicionar::Ler(arquivo, 2026);
    EXPECT_EQ(lidas.Modulo, 4);
    EXPECT_EQ(lidas.Limite, 30);
    EXPECT_EQ(lidas.AnoInicial, 2015);
    EXPECT_DOUBLE_EQ(lidas.Minimo, 1234.5);
    EXPECT_EQ(lidas.Inscricao, QStringLiteral("01.02"));
    EXPECT_TRUE(lidas.Sem00);

    QFile file(arquivo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Each of the first lines is broken in its own way: a letter for a number, nothing after the
    // sign, words for a year, an amount with a stray letter, a choice out of range. ANO_FIM and
    // INSCRICAO are well formed and must survive between and after them.
    file.write("MODULO=x\nMAXAJUIZAR=\nANO_INI=dois mil\nANO_FIM=2019\nVLR_MIN=1,5x\nFILTRO=9\nINSCRICAO=77\n");
    file.close();
    const TPreferenciasAdicionar ruins = TPreferenciasAdicionar::Ler(arquivo, 2026);
    EXPECT_EQ(ruins.Modulo, 0);
    // The limit falls back to 1 and not to 0; in the filter 0 means no limit, so an unreadable
    // line must not turn into an unlimited add.
    EXPECT_EQ(ruins.Limite, 1);
    EXPECT_EQ(ruins.AnoInicial, 2026);
    EXPECT_EQ(ruins.AnoFinal, 2019);
    // The amount is refused as a whole: 1,5x gives 0, not the 1.5 in front of the stray letter.
    EXPECT_DOUBLE_EQ(ruins.Minimo, 0);
    EXPECT_EQ(ruins.Condicao, 0);
    EXPECT_EQ(ruins.Inscricao, QStringLiteral("77"));
}

// The taxpayer's name and the fractions, as the critique compares them.
TEST(CriticaLote, NomesEFracoes)
{
    for (const QString &nome : {QStringLiteral("Ana & Filhos"), QStringLiteral("Jo\u00e3o D'Ávila"), QStringLiteral("Caf\u00e9 \"Bom\""),
                                QStringLiteral("Loja ´A´"), QStringLiteral("Se\u00e7\u00e3o § 1"), QStringLiteral("Crase `x`"),
                                QStringLiteral("Nº 5 ª")})
        EXPECT_TRUE(TCriticaLote::CaracteresInvalidos(nome)) << nome.toStdString();
    // Accented letters, the hyphen and the full stop are allowed, so the check is about special
    // signs and not about everything outside plain ASCII.
    EXPECT_FALSE(TCriticaLote::CaracteresInvalidos(QStringLiteral("Jos\u00e9 da Silva-Comércio Ltda.")));
    // The two values differ by 4e-11 and count as equal, while the 2e-10 of the next line is
    // already a difference. The tolerance lies between them, wide enough for rounding noise in
    // stored fractions.
    EXPECT_TRUE(TCriticaLote::FracoesIguais(0.3333333333, 0.33333333334));
    EXPECT_FALSE(TCriticaLote::FracoesIguais(0.5, 0.5000000002));
    EXPECT_TRUE(TCriticaLote::FracoesIguais(0, 0));
}

// An item is passed over only when the situation is not checked and every
// other ticked check was clean last time.
TEST(CriticaLote, ItensPulados)
{
    TChecagensCritica checagens;
    checagens.EnderecoEntrega = true;
    TCriticaAnterior limpo;
    // Both the fraction and the one ticked check were clean last time, which is the situation
    // where the item may be passed over. Each step below spoils a single condition.
    limpo.Fracao = limpo.EnderecoEntrega = QStringLiteral("N");
    EXPECT_TRUE(TCriticaLote::Pular(checagens, limpo));
    TCriticaAnterior nunca = limpo;
    // An empty result means the check never ran on this item, which is not the same as clean.
    nunca.EnderecoEntrega.clear();
    EXPECT_FALSE(TCriticaLote::Pular(checagens, nunca));
    TCriticaAnterior problema = limpo;
    // The fraction is not among the ticked checks, yet a problem found there keeps the item in the
    // run: the fraction is examined in each critique.
    problema.Fracao = QStringLiteral("S");
    EXPECT_FALSE(TCriticaLote::Pular(checagens, problema));
    checagens.Situacao = true;
    EXPECT_FALSE(TCriticaLote::Pular(checagens, limpo));
    // The situation is switched off again first, so the last expectation depends only on the
    // option that limits a run to unchecked items and those with problems.
    checagens.Situacao = false;
    checagens.SomenteSemCriticaOuComProblemas = false;
    EXPECT_FALSE(TCriticaLote::Pular(checagens, limpo));
}

// The checks of one item: a clean item finds nothing; each case finds
// what it names, with its log line.
TEST(CriticaLote, ChecagensDeUmItem)
{
    TChecagensCritica todas;
    todas.EnderecoEntrega = todas.EnderecoImovel = todas.CpfCnpj = todas.Contribuinte = todas.Situacao = todas.Partes = true;
    // The baseline passes every check. Each case changes a fresh copy of it, so whatever is found
    // comes from that one change.
    TDadosCritica limpo;
    limpo.Valor = 100;
    limpo.Fracao = limpo.FracaoCorreta = 0.25;
    limpo.Status = 0;
    limpo.Cpf = QStringLiteral("52998224725");
    limpo.Nome = QStringLiteral("Maria da Silva");
    const TResultadoCritica nada = TCriticaLote::Criticar(todas, limpo, 1, QStringLiteral("0"), QStringLiteral("A"));
    EXPECT_FALSE(nada.Algum());
    EXPECT_TRUE(nada.Log.isEmpty());
    EXPECT_EQ(nada.NomeMostrado, QStringLiteral("Maria da Silva"));

    struct TCaso
    {
        const char *nome;
        std::function<void(TDadosCritica &)> mudar;
        QString modo;
        QString efcpfcpj;
        QString log;
    };
    // The modes and the EFCPFCPJ letter are chosen so that the check in question is active: the
    // wrong digit is tried with V and the empty number with Z, while the other cases use A. In the
    // CNPJ case the CPF stays filled and only the kind of person changes, so the critique must
    // look at the number that belongs to the kind.
    const TCaso casos[] = {
        {"valor zero", [](TDadosCritica &d) { d.Valor = 0; }, "0", "A", "Valor da dívida igual a zero"},
        {"fração", [](TDadosCritica &d) { d.FracaoCorreta = 0.6; }, "0", "A",
         "Valor da fração paga inválido (atual: 0.25 - correta: 0.6)"},
        {"entrega", [](TDadosCritica &d) { d.FaltasEntrega = QStringLiteral("BAIRRO/CEP"); }, "0", "A",
         "Endereço de entrega inválido (BAIRRO/CEP)"},
        {"CPF com dígito errado", [](TDadosCritica &d) { d.Cpf = QStringLiteral("52998224724"); }, "0", "V",
         "C.P.F./C.N.P.J. inválido ou em branco"},
        {"CNPJ vazio", [](TDadosCritica &d) { d.PessoaJuridica = true; }, "0", "Z", "C.P.F./C.N.P.J. inválido ou em branco"},
        {"caracteres", [](TDadosCritica &d) { d.Nome = QStringLiteral("Maria & Filhos"); }, "0", "A",
         "Nome de contribuinte inválido (caracteres inválidos)"},
        {"sem nome", [](TDadosCritica &d) { d.Nome.clear(); }, "0", "A", "Contribuintes diferentes para a mesma inscrição"},
        {"em acordo num lote de dívidas em aberto", [](TDadosCritica &d) { d.Status = 1; }, "0", "A",
         "Situação da Dívida (Em Acordo) inválida"},
        {"partes", [](TDadosCritica &d) { d.ResultadoPartes = 2; d.LogPartes = QStringLiteral("Interessado 7 - X [Bairro]\r\n"); },
         "2", "A", "Interessado 7 - X [Bairro]"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TDadosCritica dados = limpo;
        caso.mudar(dados);
        const TResultadoCritica r = TCriticaLote::Criticar(todas, dados, 1, caso.modo, caso.efcpfcpj);
        EXPECT_TRUE(r.Algum());
        // The whole log is compared, so a second check that fired by accident would fail the case.
        // For the parties it also shows that the closing line break of their log is cut off.
        EXPECT_EQ(r.Log, QStringList{caso.log});
    }

    TDadosCritica emAcordo = limpo;
    emAcordo.Status = 1;
    EXPECT_EQ(TCriticaLote::Criticar(todas, emAcordo, 1, QStringLiteral("0"), QStringLiteral("A")).TextoSituacao,
              QStringLiteral("Status Divergente com o tipo de lote"));
    // The same debt in agreement is accepted when the batch's kind is 0: the situation is judged
    // against the batch, not by itself.
    EXPECT_FALSE(TCriticaLote::Criticar(todas, emAcordo, 0, QStringLiteral("0"), QStringLiteral("A")).Algum());
    TDadosCritica eletronico = limpo;
    eletronico.Nome = QStringLiteral("Maria & Filhos");
    // In mode 2 a name with an ampersand is no finding, although the case above refuses the same
    // name in mode 0.
    EXPECT_FALSE(TCriticaLote::Criticar(todas, eletronico, 1, QStringLiteral("2"), QStringLiteral("A")).Algum());
    TDadosCritica cadastro = limpo;
    cadastro.Nome.clear();
    // An empty name on the debt is made up for by the name in the registration, which is then the
    // one shown.
    cadastro.NomeCadastro = QStringLiteral("Dono do Imóvel");
    EXPECT_EQ(TCriticaLote::Criticar(todas, cadastro, 1, QStringLiteral("0"), QStringLiteral("A")).NomeMostrado,
              QStringLiteral("Dono do Imóvel"));
}

// The end of a run: rows whose only finding is the name's characters leave
// the decision only with CARACESP "S"; any other finding keeps pre-filing
// closed; an interrupted run decides nothing.
TEST(CriticaLote, DecisaoAoFim)
{
    const QString tempos = QStringLiteral("Início: 10:00:00 - Fim: 10:00:05 = 00:00:05");
    // A name with forbidden characters sets two flags: the general one of the taxpayer and the one
    // that tells why. The decision needs the second to know that this finding may be waived.
    TLinhaCritica caracteres;
    caracteres.Resultado.Contribuinte = caracteres.Resultado.CaracteresInvalidos = true;
    TLinhaCritica situacao;
    situacao.Resultado.Situacao = true;
    TLinhaCritica ambos = caracteres;
    ambos.Resultado.Fracao = true;
    // An under-age party is only a warning. The row is marked in Partes like a real problem, and
    // ResultadoPartes alone tells the two apart.
    TLinhaCritica menor;
    menor.Resultado.Partes = true;
    menor.Dados.ResultadoPartes = cpSomenteAviso;
    TLinhaCritica menorESituacao = menor;
    menorESituacao.Resultado.Situacao = true;
    TLinhaCritica partes = menor;
    partes.Dados.ResultadoPartes = cpCritica;
    struct TCaso
    {
        const char *nome;
        QList<TLinhaCritica> linhas;
        bool caracesp;
        bool preAjuizar;
        QString mensagem;
    };
    // Waivable rows open pre-filing only if they are the whole list: one row with a fraction or a
    // situation problem closes it again. An open decision also gets a sentence in front of the
    // times, and it differs for an empty list and for a list of warnings.
    const TCaso casos[] = {
        {"nada listado", {}, false, true,
         QStringLiteral("Não há inscrições criticadas. O pré-ajuizamento já pode ser realizado.\r\n") + tempos},
        {"só caracteres, CARACESP S", {caracteres}, true, true,
         QStringLiteral("Não há inscrições criticadas, ou somente inscrições com alertas. O pré-ajuizamento já pode ser "
                        "realizado.\r\n")
             + tempos},
        {"só caracteres, CARACESP N", {caracteres}, false, false, tempos},
        {"caracteres e fração, CARACESP S", {ambos}, true, false, tempos},
        {"situação", {situacao, caracteres}, true, false, tempos},
        {"só menores", {menor, caracteres}, true, true,
         QStringLiteral("Não há inscrições criticadas, ou somente inscrições com alertas. O pré-ajuizamento já pode ser "
                        "realizado.\r\n")
             + tempos},
        {"menor e situação", {menor, menorESituacao}, false, false, tempos},
        {"partes com problema", {partes}, false, false, tempos},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TFimCritica fim;
        fim.Linhas = caso.linhas;
        const TDecisaoCritica decisao = TExecucaoCritica::Decidir(fim, caso.caracesp, tempos);
        EXPECT_EQ(decisao.PreAjuizar, caso.preAjuizar);
        EXPECT_EQ(decisao.Mensagem, caso.mensagem);
    }
    // An interrupted run with no rows looks like the first case, nothing listed, which would open
    // pre-filing. The flag has to win over the empty list, because the items not reached were
    // never examined.
    TFimCritica interrompida;
    interrompida.Interrompido = true;
    EXPECT_FALSE(TExecucaoCritica::Decidir(interrompida, true, tempos).PreAjuizar);
}

// The check of an item's parties over the persons the query gave: what is
// shown, what is logged and the item's result.
TEST(CriticaPartes, CasosDeUmItem)
{
    // A fixed day keeps the ages independent of the clock.
    const QDate hoje(2026, 6, 15);
    // Every field the check asks for is filled. The name ends in a blank on purpose: the expected
    // log lines show it trimmed before the bracket.
    const auto pessoa = [](int id, int tipo) {
        TPessoaParte p;
        p.IdPessoa = id;
        p.TpPessoa = tipo;
        p.NomeRazao = QStringLiteral("Pessoa %1 ").arg(id);
        p.Documento = QStringLiteral("52998224725");
        p.DsLogradouro = QStringLiteral("Rua A");
        p.Bairro = QStringLiteral("Centro");
        p.DsMunicipio = QStringLiteral("Campinas");
        p.Uf = QStringLiteral("SP");
        p.Cep = QStringLiteral("13000000");
        return p;
    };
    // Type 0 is the principal debtor and type 1 a co-responsible.
    const TPessoaParte principal = pessoa(1, 0);
    const TPessoaParte outra = pessoa(2, 1);
    TPessoaParte menor = outra;
    menor.DtNascimento = QDate(2010, 3, 4);
    TPessoaParte maior = outra;
    maior.DtNascimento = QDate(2008, 6, 15);   // eighteen today
    TPessoaParte principalBloqueado = principal;
    principalBloqueado.Bloqueada = 1;
    TPessoaParte outraBloqueada = outra;
    outraBloqueada.Bloqueada = 1;
    TPessoaParte rg6 = principal;
    rg6.CriticarRg = 1;
    rg6.Rg = QStringLiteral("12.345-6");
    TPessoaParte rg7 = rg6;
    rg7.Rg = QStringLiteral("12.345-67");
    // A district of blanks only has to count as missing, just like the cleared document.
    TPessoaParte semBairro = outra;
    semBairro.Bairro = QStringLiteral("  ");
    semBairro.Documento.clear();

    struct TCaso
    {
        const char *nome;
        QList<TPessoaParte> pessoas;
        TCriticaPartes resultado;
        QStringList mostradas;   // "Motivo da Crítica" of the shown rows, with their colour
        QString log;
    };
    const QString linha = QStringLiteral("\r\n");
    // The number in front of each shown text is the row's colour: 0 for correct, 1 for a notice, 2
    // for a problem that needs action. A correct principal is shown only when somebody else is on
    // the item. One blocked person out of two is no finding, but when nobody is left unblocked the
    // result is a critique, and the log then names the last person only.
    const TCaso casos[] = {
        {"principal só e correto", {principal}, cpNenhum, {}, QString()},
        {"com um co-responsável", {principal, outra}, cpNenhum, {QStringLiteral("0 <Devedor Principal - Dados Corretos>")}, QString()},
        {"menor de idade", {principal, menor}, cpSomenteAviso,
         {QStringLiteral("0 <Devedor Principal - Dados Corretos>"), QStringLiteral("1 <Menor de Idade - Nascimento em 04/03/2010>")},
         QString()},
        {"dezoito anos hoje", {principal, maior}, cpNenhum, {QStringLiteral("0 <Devedor Principal - Dados Corretos>")}, QString()},
        {"um de dois bloqueado", {principal, outraBloqueada}, cpNenhum,
         {QStringLiteral("0 <Devedor Principal - Dados Corretos>"), QStringLiteral("1 <Pessoa Bloqueada>")}, QString()},
        {"os dois bloqueados", {principalBloqueado, outraBloqueada}, cpCritica,
         {QStringLiteral("1 <Pessoa Bloqueada>"), QStringLiteral("1 <Pessoa Bloqueada>")},
         QStringLiteral("Interessado 2 - Pessoa 2 [Pessoa bloqueada]") + linha},
        {"único e bloqueado", {principalBloqueado}, cpCritica, {QStringLiteral("2 <Pessoa Bloqueada>")},
         QStringLiteral("Interessado 1 - Pessoa 1 [Pessoa bloqueada]") + linha},
        {"RG de seis dígitos", {rg6}, cpCritica, {QStringLiteral("2 Campos obrigatórios: RG Inválido [12.345-6]")},
         QStringLiteral("Interessado 1 - Pessoa 1 [Campos obrigatórios: RG Inválido [12.345-6]]") + linha},
        {"RG de sete dígitos", {rg7}, cpNenhum, {}, QString()},
        {"campos faltando", {principal, semBairro}, cpCritica,
         {QStringLiteral("0 <Devedor Principal - Dados Corretos>"),
          QStringLiteral("2 Campos obrigatórios: Documento (CPF / CNPJ), Bairro")},
         QStringLiteral("Interessado 2 - Pessoa 2 [Campos obrigatórios: Documento (CPF / CNPJ), Bairro]") + linha},
        {"ninguém", {}, cpCritica, {QStringLiteral("2 <Proprietário não cadastrado em co-responsáveis.>")},
         QStringLiteral("Interessado  -  [Proprietário não cadastrado em co-responsáveis.]") + linha},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The 9 is the item's key, which must come back on every person so that rows of different
        // items can share one list.
        const TResultadoCriticaPartes r = TCriticaPartesItem::Avaliar(9, caso.pessoas, hoje, true, true);
        EXPECT_EQ(r.Resultado, caso.resultado);
        EXPECT_EQ(r.Log, caso.log);
        QStringList mostradas;
        for (const TPessoaCritica &p : r.Pessoas) {
            // Checked for hidden persons too, before they are filtered out of the comparison.
            EXPECT_EQ(p.Item, 9);
            if (!p.Ocultar)
                mostradas.append(QString::number(p.Cor) + u' ' + p.DsCritica);
        }
        EXPECT_EQ(mostradas, caso.mostradas);
    }

    // A principal the clerk removed is hidden, leaves the count and takes
    // the debt's CPF/CNPJ finding with him; without the option his removal
    // is undone.
    TPessoaParte removido = principal;
    removido.Removida = 1;
    const TResultadoCriticaPartes semPrincipal = TCriticaPartesItem::Avaliar(9, {removido, outra}, hoje, true, true);
    EXPECT_TRUE(semPrincipal.PrincipalRemovido);
    EXPECT_EQ(semPrincipal.Resultado, cpNenhum);
    EXPECT_TRUE(semPrincipal.Pessoas[0].Ocultar);
    EXPECT_TRUE(semPrincipal.Pessoas[1].Ocultar) << "alone once the principal is removed";
    EXPECT_FALSE(TCriticaPartesItem::Avaliar(9, {removido, outra}, hoje, false, true).PrincipalRemovido);
    // With Z an empty CPF would be a finding, and no CPF is filled in here. The debt carries the
    // principal's document, so once he is removed that finding no longer applies.
    TChecagensCritica checagens;
    checagens.CpfCnpj = checagens.Partes = true;
    TDadosCritica dados;
    dados.Valor = 100;
    dados.PrincipalRemovido = true;
    EXPECT_FALSE(TCriticaLote::Criticar(checagens, dados, 1, QStringLiteral("2"), QStringLiteral("Z")).CpfCnpj);
}

// "Remover Pessoa": a blocked person is never ticked, and the last person
// neither removed nor blocked stays.
TEST(CriticaPartes, RemocaoDaUltimaPessoa)
{
    const auto pessoa = [](int id, bool bloqueada) {
        TPessoaCritica p;
        p.Item = 4;
        p.IdPessoa = id;
        p.Bloqueado = bloqueada;
        return p;
    };
    QList<TPessoaCritica> umBloqueado{pessoa(1, false), pessoa(2, true)};
    // A blocked person is turned down by the return value, without an exception and without being
    // ticked.
    EXPECT_FALSE(TCriticaPartesItem::MarcarRemocao(umBloqueado, 2));
    EXPECT_FALSE(umBloqueado[1].Removido);
    // Person 2 is blocked and does not count as responsible, so person 1 is the last one and may
    // not go.
    try {
        TCriticaPartesItem::MarcarRemocao(umBloqueado, 1);
        ADD_FAILURE() << "the last person not blocked was removed";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Deve haver ao menos uma pessoa responsável pela inscrição,\r\nportanto "
                                                  "não é possível remover essa pessoa."));
    }
    // The refusal comes before the tick is set, so the list is left as it was.
    EXPECT_FALSE(umBloqueado[0].Removido);

    QList<TPessoaCritica> dois{pessoa(1, false), pessoa(2, false)};
    dois[1].Removida = true;   // removed by an earlier run
    // Removida comes from an earlier run and Removido is the tick set now. Either one takes a
    // person out of the count, so with person 2 removed before, person 1 is the last.
    EXPECT_THROW(TCriticaPartesItem::MarcarRemocao(dois, 1), ERecusa);
    dois[1].Removida = false;
    EXPECT_TRUE(TCriticaPartesItem::MarcarRemocao(dois, 1));
    // The first tick leaves person 2 alone, so the same call that was allowed for person 1 is now
    // refused for him.
    EXPECT_THROW(TCriticaPartesItem::MarcarRemocao(dois, 2), ERecusa);

    // "Selecionar e Remover Pessoas" ticks the co-responsibles with a
    // problem of items of more than one person.
    const auto linha = [&](int item, int id, int tipo, int cor, bool bloqueada) {
        TPessoaCritica p = pessoa(id, bloqueada);
        p.Item = item;
        p.TpPessoa = tipo;
        p.Cor = cor;
        return p;
    };
    // Only 11 qualifies. 10 is the principal, 12 and 13 are blocked, 14 has no problem, and 20 is
    // the only person of item 2, whose removal would leave that item without anyone.
    QList<TPessoaCritica> lista{linha(1, 10, 0, 2, false), linha(1, 11, 1, 2, false), linha(1, 12, 1, 1, true),
                                linha(1, 13, 1, 2, true),  linha(1, 14, 1, 0, false), linha(2, 20, 1, 2, false)};
    EXPECT_EQ(TCriticaPartesItem::MarcarComProblema(lista), 1);
    QList<int> marcadas;
    for (const TPessoaCritica &p : lista)
        if (p.Removido)
            marcadas.append(p.IdPessoa);
    EXPECT_EQ(marcadas, QList<int>{11});
}

// The parties of a property's debt on one connection: a state and a
// municipality, two partner types, the owner with both his addresses and
// an RG, a co-responsible with his main address only, a company with none
// that the clerk removed earlier, and a partner whose link has ended.
struct TPartesTeste
{
    // The ids are handed out by the database, so tests refer to the persons through these fields
    // and not through numbers of their own.
    int Divida = 0;
    int Dono = 0;
    int Co = 0;
    int Empresa = 0;
    int Antigo = 0;
};

// Takes the connection by name because the comparison of both servers builds the same data twice
// in one test. The order of the inserts matters there: it makes the generated ids come out alike
// on both sides.
TPartesTeste MontarPartes(const QString &conexao)
{
    TDadosTeste dados(conexao);
    const auto sql = [&](const QString &texto, const TValoresSQL &valores = {}) { ExecutarSQL(conexao, texto, valores); };
    sql(QStringLiteral("insert into ROJ_ESTADO (ID_ESTADO, UF, DS_ESTADO) values (9901, 'SP', 'São Paulo')"));
    sql(QStringLiteral("insert into ROJ_MUNICIPIO (ID_MUNICIPIO, DS_MUNICIPIO, ID_ESTADO) values (9901, 'Campinas', 9901)"));
    // Types that are already registered would change the order of the parties, so the module
    // starts with exactly these two: owners at 1, co-responsibles at 3.
    sql(QStringLiteral("delete from DRYX_SOCIOS_TP where MODULO = 'IPTU'"));
    sql(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, TODOS, ORDEM_AJUIZAMENTO) "
                       "values ('IPTU', 1, 'Proprietário', 'N', 'S', 1)"));
    sql(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, TODOS, ORDEM_AJUIZAMENTO) "
                       "values ('IPTU', 3, 'Co-responsável', 'N', 'S', 3)"));
    // With this configuration row at 1 the party query asks for the RG to be checked, which the
    // tests see as CriticarRg on the owner.
    sql(QStringLiteral("delete from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 22"));
    sql(QStringLiteral("insert into KOLT_AJUIZAMENTO_CONFIG (ID_CONFIG, DS_CONFIG, VL_CONFIG) values (22, 'RG', '1')"));
    TPartesTeste t;
    t.Dono = dados.Pessoa(QStringLiteral("Dono do Imóvel"));
    t.Co = dados.Pessoa(QStringLiteral("Co-responsável"));
    t.Empresa = dados.Pessoa(QStringLiteral("Empresa Ltda"));
    t.Antigo = dados.Pessoa(QStringLiteral("Sócio Antigo"));
    // One statement sets the kind of person: 1 for the company, 0 for the two natural persons.
    sql(QStringLiteral("update ROJ_PESSOA set ID_TP_ENTIDADE = case when ID_PESSOA = :E then 1 else 0 end "
                       "where ID_PESSOA in (:D, :C, :E)"),
        {{QStringLiteral("D"), t.Dono}, {QStringLiteral("C"), t.Co}, {QStringLiteral("E"), t.Empresa}});
    const auto fisica = [&](int pessoa, const QString &cpf, const QString &rg, const QDate &nascimento) {
        sql(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO, DT_NASCIMENTO) "
                           "values (:P, :CPF, :RG, :N)"),
            {{QStringLiteral("P"), pessoa}, {QStringLiteral("CPF"), cpf}, {QStringLiteral("RG"), rg},
             {QStringLiteral("N"), QDateTime(nascimento, QTime(0, 0))}});
    };
    // The owner's RG has six digits and is a finding in the critique; the co-responsible's has
    // seven and passes.
    fisica(t.Dono, QStringLiteral("52998224725"), QStringLiteral("12.345-6"), QDate(1970, 1, 2));
    fisica(t.Co, QStringLiteral("11144477735"), QStringLiteral("1234567"), QDate(1980, 5, 6));
    sql(QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) values (:P, '11222333000181')"),
        {{QStringLiteral("P"), t.Empresa}});
    // The blanks around the complement, and around the delivery street below, are there to be
    // trimmed by the query.
    const auto endereco = [&](int id, int pessoa, int principal, int entrega, const QString &rua) {
        sql(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, ENTREGA, DS_LOGRADOURO, "
                           "NR_ENDERECO, COMPLEMENTO, BAIRRO, CEP, ID_MUNICIPIO) values (:ID, :P, :PR, :EN, :RUA, '12', "
                           "' Fundos ', 'Centro', '13000000', 9901)"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("P"), pessoa}, {QStringLiteral("PR"), principal},
             {QStringLiteral("EN"), entrega}, {QStringLiteral("RUA"), rua}});
    };
    endereco(99001, t.Dono, 1, 0, QStringLiteral("Rua Principal"));
    endereco(99002, t.Dono, 0, 1, QStringLiteral(" Rua de Entrega "));
    endereco(99003, t.Co, 1, 0, QStringLiteral("Rua do Co"));
    const int imovel = dados.Imovel(QStringLiteral("21.001"), t.Dono);
    // Links a person to the property. A link still running gets a null end date that carries the
    // date type, so that the driver binds it as a date and not as an untyped null.
    const auto socio = [&](int id, int pessoa, int tipo, const QString &inicio, bool terminado) {
        sql(QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, MODULO, "
                           "PERCENTAGEM, DATA_TERMINO, ID_TIPO_SOCIO) values (:ID, :I, :P, :INICIO, 'IPTU', 0, :FIM, :T)"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("I"), imovel}, {QStringLiteral("P"), pessoa},
             {QStringLiteral("INICIO"), QDateTime(QDate::fromString(inicio, Qt::ISODate), QTime(0, 0))},
             {QStringLiteral("FIM"), terminado ? QVariant(QDateTime(QDate(2022, 1, 1), QTime(0, 0)))
                                                : QVariant(QMetaType::fromType<QDateTime>())},
             {QStringLiteral("T"), tipo}});
    };
    // The links are written out of order: the expected sequence is owner, company, co-responsible.
    // Neither the ids nor the start dates alone give that; it needs the type's order first and the
    // start within one type.
    socio(99001, t.Co, 3, QStringLiteral("2021-01-01"), false);
    socio(99002, t.Dono, 1, QStringLiteral("2020-01-01"), false);
    socio(99003, t.Empresa, 3, QStringLiteral("2019-01-01"), false);
    socio(99004, t.Antigo, 3, QStringLiteral("2018-01-01"), true);
    // No item 777 is created. The number only ties this removal to calls that ask for the parties
    // of item 777, so other items see the company as still present.
    sql(QStringLiteral("insert into ZEQ_CRITICA_PESSOA (ID_LOTE_ITENS, ID_PESSOA, BLOQUEADA, REMOVIDA) values (777, :P, 0, 1)"),
        {{QStringLiteral("P"), t.Empresa}});
    // The debt and the property share the inscription 21.001, which is how the query gets from the
    // debt to the property's partners.
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2020");
    divida.Devedor = t.Dono;
    divida.Inscricao = QStringLiteral("21.001");
    t.Divida = dados.Divida(divida, 100);
    return t;
}

// The two forms of the party query, the block on Firebird and the
// session's function on PostgreSQL, give the same rows for the same data
// under each address option.
TEST(CriticaPartes, MesmasLinhasNosDoisServidores)
{
    // The comparison needs both servers side by side, so this is a plain test with two databases
    // of its own and not a case of the parameterised suite.
    const std::vector<TServidorTeste> servidores = ServidoresDeTeste();
    if (servidores.size() < 2)
        GTEST_SKIP() << "KOLT_TEST_PG is not set";
    TBancoTeste firebird(TServidorTeste::Firebird, QStringLiteral("partes_fb"));
    TBancoTeste postgres(TServidorTeste::Postgres, QStringLiteral("partes_pg"));
    const TPartesTeste noFirebird = MontarPartes(QStringLiteral("partes_fb"));
    const TPartesTeste noPostgres = MontarPartes(QStringLiteral("partes_pg"));
    // The rows hold person ids, so they can be equal only if both databases gave out the same
    // ones. Without that the comparisons below would fail for a reason that has nothing to do with
    // the query.
    ASSERT_EQ(noFirebird.Divida, noPostgres.Divida);
    ASSERT_EQ(noFirebird.Empresa, noPostgres.Empresa);
    // The preparation is made for each connection separately, since the two servers use different
    // forms of the query.
    TConsultaPartes::Preparar(QStringLiteral("partes_fb"));
    TConsultaPartes::Preparar(QStringLiteral("partes_pg"));
    for (const int opcao : {0, 1, 2}) {
        SCOPED_TRACE(opcao);
        const QList<TPessoaParte> fb = TConsultaPartes::Ler(noFirebird.Divida, 777, noFirebird.Dono, QDate(2026, 1, 1),
                                                             opcao, QStringLiteral("partes_fb"));
        const QList<TPessoaParte> pg = TConsultaPartes::Ler(noPostgres.Divida, 777, noPostgres.Dono, QDate(2026, 1, 1),
                                                             opcao, QStringLiteral("partes_pg"));
        // Owner, company and co-responsible; the partner whose link ended in 2022 is left out.
        EXPECT_EQ(fb.size(), 3);
        // Has to stop the test, since the loop reads pg at the positions of fb.
        ASSERT_EQ(fb.size(), pg.size());
        // The single fields come first so that a difference is named; the comparison of the whole
        // rows at the end also covers the fields not listed.
        for (qsizetype i = 0; i < fb.size(); ++i) {
            EXPECT_EQ(fb[i].IdPessoa, pg[i].IdPessoa) << i;
            EXPECT_EQ(fb[i].DsLogradouro, pg[i].DsLogradouro) << i;
            EXPECT_EQ(fb[i].DsMunicipio, pg[i].DsMunicipio) << i;
            EXPECT_EQ(fb[i].NomeRazao, pg[i].NomeRazao) << i;
            EXPECT_EQ(fb[i].DsTpPessoa, pg[i].DsTpPessoa) << i;
            EXPECT_EQ(fb[i].Principal, pg[i].Principal) << i;
            EXPECT_EQ(fb[i].Cep + fb[i].Uf + fb[i].Bairro + fb[i].NrEndereco + fb[i].Complemento + fb[i].DsTpSexo,
                      pg[i].Cep + pg[i].Uf + pg[i].Bairro + pg[i].NrEndereco + pg[i].Complemento + pg[i].DsTpSexo)
                << i;
            EXPECT_TRUE(fb[i] == pg[i]) << "row " << i;
        }
    }
    // Read for several items at once, each item gets its own rows (the
    // removal kept for item 777 only), in the order of the items, whatever
    // address the parties take.
    for (const auto &[conexao, t] : {std::pair{QStringLiteral("partes_fb"), noFirebird},
                                     std::pair{QStringLiteral("partes_pg"), noPostgres}})
        for (const int opcao : {0, 1, 2}) {
            SCOPED_TRACE(conexao.toStdString() + " UTMSENPE " + std::to_string(opcao));
            // The same debt and owner are asked for three times and only the item changes. Rows
            // mixed up between items, or grouped by debt, would show at once, because the removal
            // belongs to the middle one.
            const QList<QList<TPessoaParte>> juntas =
                TConsultaPartes::Ler({{t.Divida, 778, t.Dono}, {t.Divida, 777, t.Dono}, {t.Divida, 778, t.Dono}},
                                     QDate(2026, 1, 1), opcao, conexao);
            const QList<TPessoaParte> sem = TConsultaPartes::Ler(t.Divida, 778, t.Dono, QDate(2026, 1, 1), opcao, conexao);
            const QList<TPessoaParte> com = TConsultaPartes::Ler(t.Divida, 777, t.Dono, QDate(2026, 1, 1), opcao, conexao);
            // If both lists were equal, the check of the order would prove nothing.
            EXPECT_NE(sem, com);
            EXPECT_EQ(juntas, (QList<QList<TPessoaParte>>{sem, com, sem}));
        }
}

// Each test gets the parameters of SetUp and two debtors, and builds its batches and debts with
// the helpers below. The user in Info is global to the program, so it is saved and put back. The
// helpers go through the application's own calls where one exists and write by SQL only what the
// tests must force.
class LotesExecucao : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FUsuario = Info.Codigo_Usuario;
        FSysAdmin = Info.SysAdmin;
        // User 1 opens the batches and is no administrator, so the rules about the opener hold
        // unless a test changes them.
        Info.Codigo_Usuario = 1;
        Info.SysAdmin = false;
        // All four modes are on offer, the grouping is free, and a group takes at most five debts.
        // The electronic mode needs HABPETEL as well; with N it is refused, so tests that want
        // such a batch switch it on first.
        Parametro(QStringLiteral("EFMANUAL"), QStringLiteral("0,1,2,3"));
        Parametro(QStringLiteral("LOTEGRUP"), QStringLiteral("0"));
        Parametro(QStringLiteral("HABPETEL"), QStringLiteral("N"));
        Parametro(QStringLiteral("QTDIDAPR"), QStringLiteral("5"));
        Parametro(QStringLiteral("NCDALOTE"), QStringLiteral("N"));
        TDadosTeste dados(AliasPadrao);
        FDevedor = dados.Pessoa(QStringLiteral("Devedor Um"));
        FOutro = dados.Pessoa(QStringLiteral("Devedor Dois"));
    }
    void TearDown() override
    {
        // Restored before the base class clears up, so later tests find the user they expect.
        Info.Codigo_Usuario = FUsuario;
        Info.SysAdmin = FSysAdmin;
        TesteBanco::TearDown();
    }

    void Parametro(const QString &codigo, const QString &valor, const QString &tipo = QStringLiteral("C"),
                   const QString &itens = QString())
    {
        // Deletes before inserting, so a test can set the same parameter again and the last value
        // counts. ITEMS is null when no text is given, which for the address parts means their
        // default query.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, TAMANHO, "
                                   "VALOR, ITEMS) values ('KOLT', :P, '', :P, :TIPO, 200, :VALOR, :ITENS)"),
                    {{QStringLiteral("P"), codigo},
                     {QStringLiteral("TIPO"), tipo},
                     {QStringLiteral("VALOR"), valor},
                     {QStringLiteral("ITENS"), TextoOuNulo(itens)}});
    }

    int Lote(const QString &modo = QStringLiteral("0"), int status = 0)
    {
        // The batch is created by the application's own rules, so parameters that forbid the mode
        // make this helper throw.
        TNovoLote novo;
        novo.Descricao = QStringLiteral("Lote de teste");
        novo.Modo = modo;
        const int lote = TLotesExecucao::Criar(novo, TParametrosLoteExecucao::Ler());
        // The status is forced by SQL, for tests that need a batch already past its opening
        // without going through the steps that lead there.
        if (status != 0)
            ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE set STATUS = :S where ID_LOTE = :L"),
                        {{QStringLiteral("S"), status}, {QStringLiteral("L"), lote}});
        return lote;
    }

    int Divida(const QString &inscricao, int devedor, const QString &ano = QStringLiteral("2020"), double valor = 100,
               int status = 0)
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Ano = ano;
        divida.Devedor = devedor;
        divida.Inscricao = inscricao;
        divida.Status = status;
        return dados.Divida(divida, valor);
    }

    QList<int> Dividas(int quantas, const QString &inscricao, int devedor)
    {
        QList<int> ids;
        for (int i = 0; i < quantas; ++i)
            ids.append(Divida(inscricao, devedor));
        return ids;
    }

    TFiltroAdicionarInscricoes Filtro()
    {
        // As wide as the filter gets: any year, debts without a book, a single tax. A test narrows
        // the one condition it is about. The day is fixed so the result does not depend on the
        // clock.
        TFiltroAdicionarInscricoes filtro;
        filtro.AnoInicial = 2000;
        filtro.AnoFinal = 2030;
        filtro.QualquerAno = true;
        filtro.SemLivro = true;
        filtro.Tributos = {{QStringLiteral("00"), QString(), QDate(2000, 1, 1)}};
        filtro.Hoje = QDate(2026, 1, 1);
        return filtro;
    }

    TResultadoAdicao Adicionar(int lote, const TFiltroAdicionarInscricoes &filtro, const QString &modo = QStringLiteral("0"))
    {
        // The 5 is the greatest number of debts in a group, the same value the tests pass to the
        // other ways of adding.
        return TAdicionarInscricoes::Executar(AliasPadrao, lote, modo, 5, filtro);
    }

    // Items of the batch per group number.
    std::map<int, int> Grupos(int lote)
    {
        // A map from group to size lets a test compare the whole split at once. A missing or
        // additional group shows up just as a wrong size does.
        std::map<int, int> grupos;
        for (const int grupo : InteirosSQL(AliasPadrao,
                                           QStringLiteral("select ID_AGRUPA_CONTRIBUINTE from ZEQ_LOTE_INSCRICOES "
                                                          "where ID_LOTE = :L"),
                                           {{QStringLiteral("L"), lote}}))
            ++grupos[grupo];
        return grupos;
    }

    int Itens(int lote)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L"),
                             {{QStringLiteral("L"), lote}})
            .toInt();
    }

    int GrupoDa(int divida)
    {
        // Gives 0 for a debt that is in no batch, because the null result converts to 0. Group
        // numbers start at 1, so 0 can be read as not added.
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select ID_AGRUPA_CONTRIBUINTE from ZEQ_LOTE_INSCRICOES where ID_DIVIDA = :D"),
                             {{QStringLiteral("D"), divida}})
            .toInt();
    }

    int FDevedor = 0;
    int FOutro = 0;
    int FUsuario = 0;
    bool FSysAdmin = false;
};

using TGrupos = std::map<int, int>;

TEST_P(LotesExecucao, NovoLoteGravaERecusa)
{
    TNovoLote novo;
    novo.Modo = QStringLiteral("0");
    // The lambda holds novo by reference, so each call tries the state the test has just set. An
    // empty text means the batch was created.
    const auto recusa = [&] {
        try {
            TLotesExecucao::Criar(novo, TParametrosLoteExecucao::Ler());
        } catch (const ERecusa &erro) {
            return erro.Mensagem();
        }
        return QString();
    };
    EXPECT_EQ(recusa(), QStringLiteral("Valor inválido ou em branco para o campo Descrição!"));
    novo.Descricao = QStringLiteral("Eletrônico");
    // The mode is listed in EFMANUAL, so this refusal comes from HABPETEL being N.
    novo.Modo = QStringLiteral("2");
    EXPECT_EQ(recusa(), QStringLiteral("Lote eletrônico não pode ser criado no momento devido à configuração atual. "
                                       "\r\nEntre em contato com o Suporte Técnico para reconfiguração."));
    // Neither refusal may leave a row behind.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ZEQ_LOTE")).toInt(), 0);

    // With 3 the grouping is fixed on the second choice, so Gravado turns index 1 into the 2 that
    // is read back below.
    Parametro(QStringLiteral("LOTEGRUP"), QStringLiteral("3"));
    const TAgrupamentoNovoLote agrupamento = AgrupamentoNovoLote(TParametrosLoteExecucao::Ler().Agrupamento);
    novo.Modo = QStringLiteral("3");
    // Accents and the euro sign have to survive the way into the database and back.
    novo.Descricao = QStringLiteral("Protesto ção €");
    novo.SomenteAcordoEmDia = true;
    novo.Agrupamento = agrupamento.Gravado(agrupamento.Indice);
    const int lote = TLotesExecucao::Criar(novo, TParametrosLoteExecucao::Ler());
    const TLoteExecucao lido = TLotesExecucao::Ler(lote);
    EXPECT_EQ(lido.Agrupamento, 2);
    EXPECT_EQ(lido.Tipo, 0);
    EXPECT_EQ(lido.Status, 0);
    EXPECT_EQ(lido.UsuarioAbertura, 1);
    EXPECT_EQ(lido.Descricao, QStringLiteral("Protesto ção €"));
    EXPECT_TRUE(lido.Protesto());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = 'Criou o Lote: %1'")
                                .arg(lote))
                  .toInt(),
              1);
    EXPECT_EQ(Lote(), lote + 1);

    // Someone else's batch: not the opener, unless an administrator.
    Info.Codigo_Usuario = 2;
    EXPECT_FALSE(TLotesExecucao::Abridor(lido));
    Info.SysAdmin = true;
    EXPECT_TRUE(TLotesExecucao::Abridor(lido));
    // With the second argument set, being an administrator no longer helps and only the user who
    // opened the batch passes.
    EXPECT_FALSE(TLotesExecucao::Abridor(lido, true));
}

// Twelve debts of one inscription make groups of 5, 5 and 2; later debts of
// it fill its last group first; another inscription opens its own group.
TEST_P(LotesExecucao, FiltroAgrupaPorInscricao)
{
    const int lote = Lote();
    Dividas(12, QStringLiteral("01.001"), FDevedor);
    TResultadoAdicao r = Adicionar(lote, Filtro());
    EXPECT_FALSE(r.Vazio);
    EXPECT_EQ(r.Inseridos, 12);
    EXPECT_EQ(Grupos(lote), (TGrupos{{1, 5}, {2, 5}, {3, 2}}));

    // Group 3 had two debts and takes three of the four new ones. The fourth opens group 4, and
    // the other inscription may not join it although there is room, so it gets group 5.
    const QList<int> depois = Dividas(4, QStringLiteral("01.001"), FDevedor);
    const int outra = Divida(QStringLiteral("01.002"), FDevedor);
    r = Adicionar(lote, Filtro());
    // Only the new debts: the twelve already in the batch match the filter but are not added
    // again.
    EXPECT_EQ(r.Inseridos, 5);
    EXPECT_EQ(Grupos(lote), (TGrupos{{1, 5}, {2, 5}, {3, 5}, {4, 1}, {5, 1}}));
    EXPECT_EQ(GrupoDa(depois.last()), 4);
    EXPECT_EQ(GrupoDa(outra), 5);

    // Nothing left: the filter matches no key.
    EXPECT_TRUE(Adicionar(lote, Filtro()).Vazio);
}

TEST_P(LotesExecucao, FiltroContribuinteELimite)
{
    const int lote = Lote();
    const int a = Divida(QStringLiteral("02.001"), FDevedor);
    const int b = Divida(QStringLiteral("02.002"), FDevedor);
    const int c = Divida(QStringLiteral("02.003"), FOutro);
    TFiltroAdicionarInscricoes filtro = Filtro();
    filtro.Chave = TChaveGrupoLote::Contribuinte;
    filtro.Inscricao = QStringLiteral("02.001");   // ignored for this grouping
    // The limit counts keys and not debts. The first debtor is one key with two debts, so a limit
    // of 1 adds both and leaves the second debtor for the next call.
    filtro.Limite = 1;
    EXPECT_EQ(Adicionar(lote, filtro).Inseridos, 2);   // one key, two debts
    EXPECT_EQ(GrupoDa(a), GrupoDa(b));
    // 0 lifts the limit.
    filtro.Limite = 0;
    EXPECT_EQ(Adicionar(lote, filtro).Inseridos, 1);
    // When grouping by taxpayer, two inscriptions of one debtor share a group, and another debtor
    // gets his own.
    EXPECT_NE(GrupoDa(c), GrupoDa(a));
}

// The inscription condition takes the text as a value: quotes and LIKE's
// wildcards match only themselves.
TEST_P(LotesExecucao, FiltroInscricaoComoValor)
{
    const int lote = Lote();
    // The two inscriptions differ only at the third character. If the underscore of the search
    // text worked as a wildcard, it would match the X as well and both would be added.
    const int estranha = Divida(QStringLiteral("A'_%;--"), FDevedor);
    const int parecida = Divida(QStringLiteral("A'X%;--"), FDevedor);
    Divida(QStringLiteral("00.777"), FDevedor);
    TFiltroAdicionarInscricoes filtro = Filtro();
    filtro.Condicao = TCondicaoInscricao::ComecaCom;
    filtro.Inscricao = QStringLiteral("A'_");
    EXPECT_EQ(Adicionar(lote, filtro).Inseridos, 1);
    EXPECT_GT(GrupoDa(estranha), 0);
    EXPECT_EQ(GrupoDa(parecida), 0);
    // With no text the condition falls away and Sem00 alone decides. It takes in the debt passed
    // over before, so the batch ends with two.
    filtro.Inscricao.clear();
    filtro.Sem00 = true;
    EXPECT_EQ(Adicionar(lote, filtro).Inseridos, 1);   // "00.777" left out
    EXPECT_EQ(Itens(lote), 2);
}

// A debt in a non-protest batch, even a closed one, never enters another
// non-protest batch, but may enter a protest batch (and only one).
TEST_P(LotesExecucao, FiltroRespeitaOutrosLotes)
{
    const int fechado = Lote(QStringLiteral("1"), 1);
    const int divida = Divida(QStringLiteral("03.001"), FDevedor);
    // The debt is put into a batch of mode 1 that already has status 1. The filter must still see
    // it as taken when it later looks for debts for a manual batch.
    AdicionarDividasAoLote(fechado, {{divida, QStringLiteral("IPTU"), QStringLiteral("03.001"), FDevedor}},
                           TChaveGrupoLote::Inscricao, 5);
    const int manual = Lote();
    EXPECT_TRUE(Adicionar(manual, Filtro()).Vazio);
    // Protest batches are checked only against each other: the debt is taken here despite the
    // batch it is in, and the second protest batch then finds it gone.
    const int protesto = Lote(QStringLiteral("3"));
    EXPECT_EQ(Adicionar(protesto, Filtro(), QStringLiteral("3")).Inseridos, 1);
    const int outroProtesto = Lote(QStringLiteral("3"));
    EXPECT_TRUE(Adicionar(outroProtesto, Filtro(), QStringLiteral("3")).Vazio);
}

TEST_P(LotesExecucao, FiltroSemTributoNemOcorrencia)
{
    const int lote = Lote();
    TFiltroAdicionarInscricoes filtro = Filtro();
    // Having no tax ticked is a refusal with a message, unlike a filter that simply matches
    // nothing.
    filtro.Tributos.clear();
    try {
        Adicionar(lote, filtro);
        FAIL() << "sem tributo";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Selecione um tributo para pesquisar!"));
    }
    Divida(QStringLiteral("04.001"), FDevedor, QStringLiteral("2020"), 0);
    filtro = Filtro();
    // No debt belongs to this module, so the result is empty although the debt exists.
    filtro.Modulo = QStringLiteral("ZOC");
    EXPECT_TRUE(Adicionar(lote, filtro).Vazio);
    filtro = Filtro();
    filtro.ComAcordo = true;   // no debt is in an agreement
    EXPECT_TRUE(Adicionar(lote, filtro).Vazio);
    // A key whose only debt is worth 0 passes the key's minimum of 0 but not
    // the debt's: nothing is added, yet the filter found something.
    const TResultadoAdicao r = Adicionar(lote, Filtro());
    // Vazio speaks of the keys the filter found and Inseridos of the debts added, so the caller
    // can tell nothing found from nothing worth adding.
    EXPECT_FALSE(r.Vazio);
    EXPECT_EQ(r.Inseridos, 0);
}

// An add locks the batch's row while it reads and fills the groups: a
// second workstation adding to the same batch waits for it.
TEST_P(LotesExecucao, AdicaoTravaOLote)
{
    const int lote = Lote();
    Dividas(3, QStringLiteral("05.001"), FDevedor);
    // The lock lasts as long as the surrounding transaction, so it is opened here and stays open
    // until the other connection has been seen waiting.
    TTransacao transacao(AliasPadrao);
    // Making the object is enough to take the lock; no debt has to be added. This matters because
    // the groups are read at this moment, and a second reader would see the same free places.
    TGruposLote grupos(lote, TChaveGrupoLote::Inscricao, 5);
    // The update comes from a connection of its own. Confirming in the callback releases the row,
    // so the waiting statement can end.
    EXPECT_TRUE(OutraConexaoEspera(Banco().Parametros(),
                                   QStringLiteral("update ZEQ_LOTE set DESCRICAO = 'x' where ID_LOTE = %1").arg(lote),
                                   [&] { transacao.Confirmar(); }));
}

// Two workstations adding to one batch at once: the second waits for the
// first and then fills its group up to five before it opens another, so no
// group holds more than five debts and no group serves two inscriptions.
TEST_P(LotesExecucao, DuasConexoesNoMesmoLote)
{
    const int lote = Lote();
    // Three debts go in by hand in the open transaction. The five others of 15.001 and the two of
    // 15.002 are left for the second workstation.
    const QList<int> primeiras = Dividas(3, QStringLiteral("15.001"), FDevedor);
    Dividas(5, QStringLiteral("15.001"), FDevedor);
    Dividas(2, QStringLiteral("15.002"), FDevedor);
    TTransacao transacao(AliasPadrao);
    TGruposLote grupos(lote, TChaveGrupoLote::Inscricao, 5);
    TInsercaoItensLote insercao(lote);
    // All three land in group 1, which leaves two places the other connection may use only after
    // it has seen the commit.
    for (const int divida : primeiras) {
        const TDividaLote d{divida, QStringLiteral("IPTU"), QStringLiteral("15.001"), FDevedor};
        insercao.Inserir(d, grupos.Grupo(d));
    }
    const TFiltroAdicionarInscricoes filtro = Filtro();
    // Written by the thread and read here while it still runs, so it has to be atomic. The error
    // text is read only after the join.
    std::atomic<bool> terminou{false};
    QString erro;
    std::thread outra([&] {
        // An exception that left the thread's function would end the whole program, so its message
        // is kept and checked after the join.
        try {
            // A connection belongs to the thread that uses it, and a second one is also needed for
            // the two transactions to compete.
            TConexaoThread conexao(QStringLiteral("KOLT_OUTRA_ESTACAO"));
            TAdicionarInscricoes::Executar(QStringLiteral("KOLT_OUTRA_ESTACAO"), lote, QStringLiteral("0"), 5, filtro);
        } catch (const EKoltErro &e) {
            erro = e.Mensagem();
        }
        terminou = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The pause gives the thread time to reach the lock. EXPECT is used and not ASSERT, because
    // returning here with the thread unjoined would end the program.
    EXPECT_FALSE(terminou) << "the second workstation did not wait for the batch";
    // The commit has to come before the join; the other way round both sides would wait for each
    // other.
    transacao.Confirmar();
    outra.join();
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    TConsulta c(AliasPadrao);
    // The count of distinct inscriptions shows that no group mixes two of them.
    c.Preparar(QStringLiteral("select I.ID_AGRUPA_CONTRIBUINTE, count(*), count(distinct L.D019) from ZEQ_LOTE_INSCRICOES I "
                              "join KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA) where I.ID_LOTE = :L "
                              "group by I.ID_AGRUPA_CONTRIBUINTE order by 1"));
    c.Vincular(QStringLiteral("L"), lote);
    c.Executar();
    QList<QList<int>> linhas;
    while (c.Proximo())
        linhas.append({c.Valor(0).toInt(), c.Valor(1).toInt(), c.Valor(2).toInt()});
    // The second run found three debts in group 1 and filled it to five, put the other three of
    // 15.001 in group 2 and the two of 15.002 in group 3. Had it read the groups before the
    // commit, its first group would have clashed with the one filled here.
    EXPECT_EQ(linhas, (QList<QList<int>>{{1, 5, 1}, {2, 3, 1}, {3, 2, 1}}));
}

// Chosen debts: the same groups of 5, 5 and 2; a debt already in a batch is
// not listed; adding clears the forum protocols of the batch's processes.
TEST_P(LotesExecucao, DividasEscolhidas)
{
    const int lote = Lote();
    TDadosTeste dados(AliasPadrao);
    const int execucao = dados.Execucao(2, QStringLiteral("1"), 2020);
    // The process belongs to the batch and holds a forum protocol, which becomes stale as soon as
    // the contents of the batch change.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = :L, PT_FORUM = 10, PT_FORUM_ANO = 2020 where ID_EXECUCAO = :E"),
                {{QStringLiteral("L"), lote}, {QStringLiteral("E"), execucao}});
    QList<int> ids = Dividas(12, QStringLiteral("06.001"), FDevedor);
    const int emOutro = Divida(QStringLiteral("06.002"), FDevedor);
    AdicionarDividasAoLote(Lote(), {{emOutro, QStringLiteral("IPTU"), QStringLiteral("06.002"), FDevedor}},
                           TChaveGrupoLote::Inscricao, 5);
    ids.append(emOutro);
    // The second argument lets in debts without a book. The thirteenth debt is left out because it
    // sits in another batch.
    const QList<TDividaLote> lista = DividasForaDeLote(ids, true);
    EXPECT_EQ(lista.size(), 12);
    EXPECT_TRUE(DividasForaDeLote(ids, false).isEmpty());   // none has a book
    EXPECT_EQ(AdicionarDividasAoLote(lote, lista, TChaveGrupoLote::Inscricao, 5), 12);
    EXPECT_EQ(Grupos(lote), (TGrupos{{1, 5}, {2, 5}, {3, 2}}));
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select PT_FORUM from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)).isNull());

    // Removing clears them again and audits each item.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = 11 where ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), execucao}});
    // Read in the order of the keys, so the two removed below are definite items.
    const QList<int> itens = InteirosSQL(AliasPadrao,
                                         QStringLiteral("select ID_LOTE_ITENS from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L "
                                                        "order by ID_LOTE_ITENS"),
                                         {{QStringLiteral("L"), lote}});
    // Removing goes item by item for the audit, but the protocols are cleared for the batch as a
    // whole, so removing a part is enough to clear them.
    TLotesExecucao::RemoverItens(lote, itens.mid(0, 2));
    EXPECT_EQ(Itens(lote), 10);
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select PT_FORUM from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)).isNull());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like 'Removida inscri%'")).toInt(), 2);

    TLotesExecucao::Excluir(lote);
    EXPECT_EQ(Itens(lote), 0);
    // Reading a deleted batch is a refusal; it does not come back as an empty one.
    EXPECT_THROW(TLotesExecucao::Ler(lote), ERecusa);
}

TEST_P(LotesExecucao, ImportacaoDeNotificacoes)
{
    // Importing needs at least one chosen lot.
    EXPECT_THROW(TImportacaoNotificacoes::ConferirEscolha({}), ERecusa);
    TDadosTeste dados(AliasPadrao);
    dados.Executar(QStringLiteral("insert into KOLT_NOTIFICACAO_LOTE (ID_NOTIFICACAO_LOTE, NR_LOTE, ANO_LOTE, ST_LOTE) "
                                  "values (1, 7, 2024, 1)"));
    dados.Executar(QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, LOTE) values (1, 1)"));
    // Debtor A, then B, then A again; one debt worth 0; one in agreement.
    struct TLinha {
        int devedor;
        double valor;
        int status;
    };
    // Built so that each rule has its row: two debts of one debtor in a row, another debtor, the
    // first debtor again, a debt worth nothing, and one in agreement.
    const TLinha linhas[] = {{FDevedor, 10, 0}, {FDevedor, 20, 0}, {FOutro, 30, 0}, {FDevedor, 40, 0},
                             {FDevedor, 0, 0},  {FOutro, 50, 1}};
    QList<int> ids;
    for (const TLinha &linha : linhas) {
        const int divida = Divida(QStringLiteral("07.%1").arg(ids.size()), linha.devedor, QStringLiteral("2020"),
                                  linha.valor, linha.status);
        ids.append(divida);
        dados.Executar(QStringLiteral("insert into KOLT_NOTIFICACOES_DETALHE (ID_NOTIFICACAO, ID_DIVIDA, MODULO, DEVEDOR, "
                                      "INSCRICAO_ORIGEM) values (1, %1, 'IPTU', %2, '07.%3')")
                           .arg(divida)
                           .arg(linha.devedor)
                           .arg(ids.size()));
    }
    EXPECT_EQ(TImportacaoNotificacoes::Anos(), QList<int>{2024});
    ASSERT_EQ(TImportacaoNotificacoes::Lotes(2024, 7).size(), 1);
    EXPECT_TRUE(TImportacaoNotificacoes::Lotes(2024, 8).isEmpty());

    const int lote = Lote();
    TFiltroImportacaoNotificacoes filtro;
    filtro.Ano = 2024;
    filtro.Lotes = {7};
    filtro.SemLivro = true;
    filtro.ComAcordo = true;
    filtro.ApenasEmAberto = true;
    // Asking for debts in agreement and only for open ones at the same time leaves nothing, since
    // no debt is both.
    EXPECT_TRUE(TImportacaoNotificacoes::Dividas(lote, filtro).isEmpty());
    filtro.ComAcordo = false;
    const QList<TDividaNotificacao> dividas = TImportacaoNotificacoes::Dividas(lote, filtro);
    ASSERT_EQ(dividas.size(), 4);   // not the one worth 0 nor the one in agreement
    EXPECT_EQ(TImportacaoNotificacoes::Importar(lote, dividas, TChaveGrupoLote::Contribuinte), 4);
    // A new group starts whenever the debtor changes from one row to the next. Debtor A therefore
    // has groups 1 and 3 with B between them, unlike the filter, which would bring his debts
    // together.
    EXPECT_EQ(GrupoDa(ids[0]), 1);
    EXPECT_EQ(GrupoDa(ids[1]), 1);
    EXPECT_EQ(GrupoDa(ids[2]), 2);
    EXPECT_EQ(GrupoDa(ids[3]), 3);   // the same debtor again, after another
    EXPECT_TRUE(TImportacaoNotificacoes::Dividas(lote, filtro).isEmpty());   // already in the batch
}

TEST_P(LotesExecucao, Protesto)
{
    const int lote = Lote(QStringLiteral("3"));
    // Both missing settings are named in one message, and the check comes before anything is
    // written.
    try {
        TLotesExecucao::Protestar(lote);
        FAIL() << "sem configuração";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Banco / Agência não configurado.\r\nNúmero da conta não configurado."));
    }
    // The values in the first text are matched by position with the fields described in the
    // second, so the bank, the account and the file format all come from this one parameter.
    Parametro(QStringLiteral("PROTESTO"), QStringLiteral("237|12345|TXT"), QStringLiteral("V"),
              QStringLiteral("BANCO|Banco|N\r\nCONTA|Conta|C\r\nFORMATAQ|Formato|C"));
    ASSERT_TRUE(TLotesExecucao::ConfiguracaoProtestoIncompleta().isEmpty());

    // Only the first debt can be protested. The second is no longer open, the third is already in
    // an earlier protest, and the fourth loses its debtor below.
    const int aberta = Divida(QStringLiteral("08.001"), FDevedor);
    const int quitada = Divida(QStringLiteral("08.002"), FDevedor, QStringLiteral("2020"), 100, 3);
    const int jaProtestada = Divida(QStringLiteral("08.003"), FDevedor);
    const int semDevedor = Divida(QStringLiteral("08.004"), FDevedor);
    AdicionarDividasAoLote(lote,
                           {{aberta, QStringLiteral("IPTU"), QStringLiteral("08.001"), FDevedor},
                            {quitada, QStringLiteral("IPTU"), QStringLiteral("08.002"), FDevedor},
                            {jaProtestada, QStringLiteral("IPTU"), QStringLiteral("08.003"), FDevedor},
                            {semDevedor, QStringLiteral("IPTU"), QStringLiteral("08.004"), FDevedor}},
                           TChaveGrupoLote::Inscricao, 5);
    // A debt whose debtor is gone is passed over, not the whole batch.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D011 = null where D000 = %1").arg(semDevedor));
    // The earlier batch has to be protested first, so that the debt counts as protested when the
    // main batch is handed over.
    const int anterior = Lote(QStringLiteral("3"));
    AdicionarDividasAoLote(anterior, {{jaProtestada, QStringLiteral("IPTU"), QStringLiteral("08.003"), FDevedor}},
                           TChaveGrupoLote::Inscricao, 5);
    TLotesExecucao::Protestar(anterior);

    const int protesto = TLotesExecucao::Protestar(lote);
    // Comparing the list and not a count shows that the right debt went over and that the other
    // three were passed over without stopping the rest.
    EXPECT_EQ(InteirosSQL(AliasPadrao,
                          QStringLiteral("select ID_DIVIDA from KOLT_PROTESTO_DIVIDA where ID_PROTESTO = :P"),
                          {{QStringLiteral("P"), protesto}}),
              QList<int>{aberta});
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_BANCO from KOLT_PROTESTO where ID_PROTESTO = %1").arg(protesto)).toInt(),
              237);
    // The hand-over moves the batch to status 4, while the failed one at the end keeps 0.
    EXPECT_EQ(TLotesExecucao::Ler(lote).Status, 4);

    // A failure inside the unit leaves nothing behind.
    const int falha = Lote(QStringLiteral("3"));
    // Account and format are longer than before, and the insert of the protest fails on them. The
    // settings are complete, so the check for missing values does not stop it earlier.
    Parametro(QStringLiteral("PROTESTO"), QStringLiteral("237|12345678901|TXTXTX"), QStringLiteral("V"),
              QStringLiteral("BANCO|Banco|N\r\nCONTA|Conta|C\r\nFORMATAQ|Formato|C"));
    const int protestos = Banco().Valor(QStringLiteral("select count(*) from KOLT_PROTESTO")).toInt();
    try {
        TLotesExecucao::Protestar(falha);
        FAIL() << "formato longo demais";
    } catch (const ERecusa &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Falha ao cadastrar lote de protesto"));
    }
    // Neither a protest row nor a new status may remain, which shows that the whole hand-over is
    // one transaction.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PROTESTO")).toInt(), protestos);
    EXPECT_EQ(TLotesExecucao::Ler(falha).Status, 0);
}

TEST_P(LotesExecucao, Assinantes)
{
    TDadosTeste dados(AliasPadrao);
    dados.Executar(QStringLiteral("insert into UVE_RESPONSAVEIS (CODIGO_RESPONSAVEL, NOME, DOCUMENTO, CARGO, VIGENCIA) "
                                  "values (1, 'Ana', '111', 'Procuradora', '2099-12-31 00:00:00')"));
    dados.Executar(QStringLiteral("insert into UVE_RESPONSAVEIS (CODIGO_RESPONSAVEL, NOME, DOCUMENTO, CARGO, VIGENCIA) "
                                  "values (2, 'Bruno', '222', 'Secretário', '2099-12-31 00:00:00')"));
    // The third person's term ended in 2000, so only two can be offered as signers.
    dados.Executar(QStringLiteral("insert into UVE_RESPONSAVEIS (CODIGO_RESPONSAVEL, NOME, DOCUMENTO, CARGO, VIGENCIA) "
                                  "values (3, 'Antigo', '333', 'Ex', '2000-01-01 00:00:00')"));
    EXPECT_EQ(TAssinantes::ResponsaveisVigentes().size(), 2);

    // 0 stands for nobody: both places are written all the same, with a null signer.
    TAssinantes::Gravar(0, 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_ASSINANTES where ID_ASSINANTE is null")).toInt(), 2);
    TAssinantes::Gravar(1, 1);
    // Writing again replaces the two places and adds no rows. The same person may fill both, as in
    // the call before this one.
    TAssinantes::Gravar(2, 1);
    const TAssinantes::TEscolha escolha = TAssinantes::Ler();
    EXPECT_EQ(escolha.Primeiro, 2);
    EXPECT_EQ(escolha.Segundo, 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_ASSINANTES")).toInt(), 2);
    const QList<TAssinante> impressos = TAssinantes::DoPreAjuizamento();
    ASSERT_EQ(impressos.size(), 2);
    // The printed order follows the places and not the keys, so Bruno comes first although he is
    // number 2.
    EXPECT_EQ(impressos[0].Nome, QStringLiteral("Bruno"));
    EXPECT_EQ(impressos[1].Cargo, QStringLiteral("Procuradora"));
}

// Three inscriptions print indexes 1 to 3 with their sums; one signer
// fills both blocks; the processes' mode lists only the debts being filed.
TEST_P(LotesExecucao, RelatorioDividasAjuizar)
{
    TDadosTeste dados(AliasPadrao);
    dados.Executar(QStringLiteral("insert into UVE_RESPONSAVEIS (CODIGO_RESPONSAVEL, NOME, DOCUMENTO, CARGO, VIGENCIA) "
                                  "values (1, 'Ana Procuradora', '111.222', 'Procuradora Geral', '2099-12-31 00:00:00')"));
    TAssinantes::Gravar(1, 0);
    // Removes the second place altogether, so the report has to fall back on the first signer for
    // the second block.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_ASSINANTES where ORDEM = 2"), {});
    const int lote = Lote();
    QList<TDividaLote> dividas;
    // Five debts of three inscriptions, two of them with two debts each, so the number of
    // inscriptions and the number of debts differ in the totals.
    for (const char *inscricao : {"09.001", "09.001", "09.002", "09.003", "09.003"})
        dividas.append({Divida(QString::fromLatin1(inscricao), FDevedor, QStringLiteral("2019"), 150.5),
                        QStringLiteral("IPTU"), QString::fromLatin1(inscricao), FDevedor});
    AdicionarDividasAoLote(lote, dividas, TChaveGrupoLote::Inscricao, 5);

    TrelDividasAjuizar relatorio;
    // True prints the batch's items; false, further down, prints the debts of the processes tied
    // to the batch.
    relatorio.Inicia(lote, true);
    relatorio.SalvarPDF(QDir::current().filePath(QStringLiteral("DividasAjuizar.pdf")));
    const QStringList textos = relatorio.TextosDasPaginas().value(0);
    const QString pagina = textos.join(u'|');
    EXPECT_TRUE(pagina.contains(QStringLiteral("Inscriçõe(s) Impressa(s)|3"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("Dívida(s) Impresso(s)|5")));
    // The inscription is followed by its running index. Two debts of 150.50 make 301,00 for one
    // inscription and all five make 752,50.
    EXPECT_TRUE(pagina.contains(QStringLiteral("09.003|3")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("301,00")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("752,50")));
    // The name has to appear once in each signature block, although only one signer is saved.
    EXPECT_EQ(textos.count(QStringLiteral("Ana Procuradora")), 2);

    // The processes' debts: only those still being filed.
    const int execucao = dados.Execucao(2, QStringLiteral("1"), 2020);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = :L where ID_EXECUCAO = :E"),
                {{QStringLiteral("L"), lote}, {QStringLiteral("E"), execucao}});
    // All five debts go to the process, but only the first two carry P, the mark of a debt still
    // being filed.
    for (int i = 0; i < dividas.size(); ++i)
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = :E, D016 = :S where D000 = :D"),
                    {{QStringLiteral("E"), execucao},
                     {QStringLiteral("S"), i < 2 ? QStringLiteral("P") : QStringLiteral("S")},
                     {QStringLiteral("D"), dividas[i].Divida}});
    TrelDividasAjuizar processos;
    processos.Inicia(lote, false);
    EXPECT_EQ(processos.Dividas().Quantidade(), 2);
}

// Adding chosen debts is one unit: a debt the database refuses undoes the
// debts added before it.
TEST_P(LotesExecucao, AdicaoEmLoteDesfeitaPorInteiro)
{
    const int lote = Lote();
    QList<TDividaLote> dividas;
    // The module in the middle is longer than its column takes. The first debt has gone in by then
    // and the third has not been tried.
    for (const char *modulo : {"IPTU", "IPTU-MODULO-LONGO", "IPTU"})
        dividas.append({Divida(QStringLiteral("14.001"), FDevedor), QString::fromLatin1(modulo), QStringLiteral("14.001"),
                        FDevedor});
    EXPECT_THROW(AdicionarDividasAoLote(lote, dividas, TChaveGrupoLote::Inscricao, 5), EKoltErro);
    // Zero and not one: the insert before the failure is undone with it.
    EXPECT_EQ(Itens(lote), 0);
}

// Forum protocols go down from the greatest of the year plus N: a year
// without protocols starts above 500000, another year's protocols do not
// count, and a year that has some goes on above them.
TEST_P(LotesExecucao, ProtocolosDoForum)
{
    TDadosTeste dados(AliasPadrao);
    // A protocol of another year far above the starting point: if the year were ignored, the
    // numbers for 2031 would start above 900000.
    const int outroAno = dados.Execucao(2, QStringLiteral("1"), 2020);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = 900000, PT_FORUM_ANO = 2030 where "
                                            "ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), outroAno}});
    const auto protocolos = [](int quantos, int ano) {
        // The generator is used inside a transaction that lasts until all numbers are drawn, since
        // another station must not read the same greatest number in between.
        TTransacao transacao(AliasPadrao);
        TGeradorProtocoloForum gerador(AliasPadrao, quantos, ano);
        QList<int> lista;
        for (int i = 0; i < quantos; ++i)
            lista.append(gerador.PegarProtocolo());
        transacao.Confirmar();
        return lista;
    };
    EXPECT_EQ(TGeradorProtocoloForum::GetMaiorProtocolo(AliasPadrao, 2031), 500000);
    // The first number is the greatest so far plus the quantity, then one less each time: 500000 +
    // 3 gives 500003, 500002 and 500001. The block is taken whole, and the last number lies just
    // above the old greatest.
    EXPECT_EQ(protocolos(3, 2031), (QList<int>{500003, 500002, 500001}));
    const int doAno = dados.Execucao(2, QStringLiteral("2"), 2020);
    // Drawing alone writes nothing to a process, so the greatest number is recorded by hand before
    // the next draw.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = 500003, PT_FORUM_ANO = 2031 where "
                                            "ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), doAno}});
    // Now 500003 + 2 gives 500005, and the second is 500004, still above what is recorded.
    EXPECT_EQ(protocolos(2, 2031), (QList<int>{500005, 500004}));
}

// CDA numbers: every item of one inscription shares one number, the
// numbers go on above both the year's processes and the items already
// numbered; a batch without items is refused.
TEST_P(LotesExecucao, NumeracaoCDA)
{
    const int vazio = Lote();
    try {
        TNumeracaoCDA::Numerar(vazio);
        ADD_FAILURE() << "an empty batch was numbered";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Mensagem(), QStringLiteral("Não há registros para serem numerados!"));
    }

    // The year comes from the batch's opening date as stored, so the test agrees with the
    // numbering even when the clock passes into a new year.
    const int ano = ValorUnicoSQL(AliasPadrao, QStringLiteral("select DT_ABERTURA from ZEQ_LOTE where ID_LOTE = :L"),
                                  {{QStringLiteral("L"), vazio}})
                        .toDateTime()
                        .date()
                        .year();
    TDadosTeste dados(AliasPadrao);
    const int processo = dados.Execucao(2, QStringLiteral("3"), 2020);
    // The year's processes already reach 40, so the first number for an item must be 41.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set SEQUENCIA = 40, SEQUENCIA_ANO = :A where "
                                            "ID_EXECUCAO = :E"),
                {{QStringLiteral("A"), ano}, {QStringLiteral("E"), processo}});
    const int lote = Lote();
    QList<TDividaLote> dividas;
    // The inscriptions alternate and are not sorted, so a number shared by one inscription cannot
    // come from neighbouring rows alone.
    for (const char *inscricao : {"11.002", "11.001", "11.002", "11.001", "11.003"})
        dividas.append({Divida(QString::fromLatin1(inscricao), FDevedor), QStringLiteral("IPTU"),
                        QString::fromLatin1(inscricao), FDevedor});
    AdicionarDividasAoLote(lote, dividas, TChaveGrupoLote::Inscricao, 5);
    EXPECT_FALSE(TNumeracaoCDA::Numerado(lote));
    // Returns the number of items and not of CDA numbers: five items, three numbers.
    EXPECT_EQ(TNumeracaoCDA::Numerar(lote), 5);
    EXPECT_TRUE(TNumeracaoCDA::Numerado(lote));
    // Number and year are packed into one integer, for example 41 in 2025 as 412025. A set with a
    // single element then proves that all items of an inscription share both.
    const auto numeros = [](int batch) {
        std::map<QString, std::set<int>> porInscricao;
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select L.D019, I.SEQUENCIA, I.SEQUENCIA_ANO from ZEQ_LOTE_INSCRICOES I join "
                                  "KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA) where I.ID_LOTE = :L"));
        c.Vincular(QStringLiteral("L"), batch);
        c.Executar();
        while (c.Proximo())
            porInscricao[c.Valor(0).toString().trimmed()].insert(c.Valor(1).toInt() * 10000 + c.Valor(2).toInt());
        return porInscricao;
    };
    const auto primeiro = numeros(lote);
    // The numbers follow the order of the inscriptions: 11.001 gets 41 although an item of 11.002
    // was added first.
    EXPECT_EQ(primeiro.at(QStringLiteral("11.001")), (std::set<int>{41 * 10000 + ano}));
    EXPECT_EQ(primeiro.at(QStringLiteral("11.002")), (std::set<int>{42 * 10000 + ano}));
    EXPECT_EQ(primeiro.at(QStringLiteral("11.003")), (std::set<int>{43 * 10000 + ano}));

    const int segundo = Lote();
    AdicionarDividasAoLote(segundo, {{Divida(QStringLiteral("11.009"), FDevedor), QStringLiteral("IPTU"),
                                      QStringLiteral("11.009"), FDevedor}},
                           TChaveGrupoLote::Inscricao, 5);
    TNumeracaoCDA::Numerar(segundo);
    // The processes still stand at 40, so 44 can only come from the items numbered in the first
    // batch.
    EXPECT_EQ(numeros(segundo).at(QStringLiteral("11.009")), (std::set<int>{44 * 10000 + ano}));
}

// Two workstations drawing numbers at once: the second waits for the unit
// of the first and then draws above what it wrote, for CDA numbers and for
// forum protocols.
TEST_P(LotesExecucao, NumerosEmDuasEstacoes)
{
    TDadosTeste dados(AliasPadrao);
    const int processo = dados.Execucao(2, QStringLiteral("9"), 2020);
    const int primeiro = Lote();
    const int segundo = Lote();
    // The batch's key is part of the inscription, so the two batches do not share one and each
    // needs a number of its own.
    for (const int lote : {primeiro, segundo})
        AdicionarDividasAoLote(lote, {{Divida(QStringLiteral("18.00%1").arg(lote), FDevedor), QStringLiteral("IPTU"),
                                       QStringLiteral("18.00%1").arg(lote), FDevedor}},
                               TChaveGrupoLote::Inscricao, 5);
    const auto outraEstacao = [](const std::function<int(const QString &)> &trabalho, std::atomic<bool> &terminou,
                                 int &valor) {
        // The thread keeps references to its arguments, so the function passed in must be a named
        // variable that outlives the thread. Both callers hold it in a local and join before
        // leaving the block.
        return std::thread([&trabalho, &terminou, &valor] {
            const QString nome = QStringLiteral("KOLT_OUTRA_NUMERACAO");
            try {
                TConexaoThread conexao(nome);
                valor = trabalho(nome);
            } catch (const EKoltErro &) {
                // Tells a failure apart from a result and keeps the exception inside the thread.
                valor = -1;
            }
            terminou = true;
        });
    };
    const auto numero = [](int lote) {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(SEQUENCIA) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L"),
                             {{QStringLiteral("L"), lote}})
            .toInt();
    };
    {
        TTransacao transacao(AliasPadrao);
        // Runs in the transaction opened just before it, so the lock it takes is not released when
        // it returns but only at Confirmar.
        TNumeracaoCDA::Numerar(primeiro);
        std::atomic<bool> terminou{false};
        int valor = 0;
        const std::function<int(const QString &)> numerar = [segundo](const QString &nome) {
            return TNumeracaoCDA::Numerar(segundo, nome);
        };
        std::thread outra = outraEstacao(numerar, terminou, valor);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(terminou) << "the second numbering did not wait";
        transacao.Confirmar();
        outra.join();
        // One item was numbered in the other batch; which number it got is read from the table
        // afterwards.
        EXPECT_EQ(valor, 1);
    }
    // Without the wait both would have read the same greatest number and given it out twice.
    EXPECT_EQ(numero(segundo), numero(primeiro) + 1);

    {
        TTransacao transacao(AliasPadrao);
        // For two numbers this one starts at 500002. That value is written to the process, and the
        // second station must count up from it.
        TGeradorProtocoloForum gerador(AliasPadrao, 2, 2040);
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = :P, PT_FORUM_ANO = 2040 where "
                                                "ID_EXECUCAO = :E"),
                    {{QStringLiteral("P"), gerador.PegarProtocolo()}, {QStringLiteral("E"), processo}});
        std::atomic<bool> terminou{false};
        int valor = 0;
        const std::function<int(const QString &)> protocolo = [](const QString &nome) {
            TTransacao outra(nome);
            TGeradorProtocoloForum deOutra(nome, 1, 2040);
            return deOutra.PegarProtocolo();
        };
        std::thread outra = outraEstacao(protocolo, terminou, valor);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(terminou) << "the second generator did not wait";
        transacao.Confirmar();
        outra.join();
        // The greatest number is 500002 after the commit, plus the one requested. Had the second
        // station not waited, it would have drawn 500001.
        EXPECT_EQ(valor, 500003);
    }
}

// The delivery-address parameters a critique needs: the missing ones named.
TEST_P(LotesExecucao, CriticaConfereParametros)
{
    for (const char *codigo : {"EFENDLOG", "EFENDNUM", "EFENDBAI", "EFENDCID", "EFENDEST", "EFENDCEP"})
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), QString::fromLatin1(codigo)}});
    const auto mensagem = [] {
        try {
            TCriticaLote::ConferirParametros();
        } catch (const ERecusa &recusa) {
            return recusa.Mensagem();
        }
        return QString();
    };
    // All missing parameters come in one message and in a fixed order, so the clerk can set them
    // in one go.
    EXPECT_EQ(mensagem(), QStringLiteral("Parâmetro(s) Essencial(is) para o Pré-ajuizamento não Existe(m).\r\n<EFENDLOG>, "
                                         "<EFENDNUM>, <EFENDBAI>, <EFENDCID>, <EFENDEST>, <EFENDCEP>"));
    for (const char *codigo : {"EFENDLOG", "EFENDBAI", "EFENDCID", "EFENDEST", "EFENDCEP"})
        Parametro(QString::fromLatin1(codigo), QStringLiteral("S"));
    EXPECT_TRUE(mensagem().endsWith(QStringLiteral("\r\n<EFENDNUM>")));
    // Any value will do, even N: the check is that the parameter exists, not that the part is
    // ticked.
    Parametro(QStringLiteral("EFENDNUM"), QStringLiteral("N"));
    EXPECT_TRUE(mensagem().isEmpty());
}

// The correct fraction: an agreement half paid and a deduction of 0.2 give
// 0.6 (f + x - f·x); with PROC_FRACAOPAGA its fraction stands for the paid
// instalments; a debt without either is at 0.
TEST_P(LotesExecucao, FracaoCorretaPorAcordos)
{
    TDadosTeste dados(AliasPadrao);
    const int divida = Divida(QStringLiteral("12.001"), FDevedor);
    const TAcordoTeste acordo = dados.Acordo({divida}, {50, 50}, 0, 1, QDate(2024, 1, 10));
    // Status 4 marks an instalment as paid. One of two equal instalments makes the agreement half
    // paid.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set STATUS = 4 where REFERENCIAL = :P"),
                {{QStringLiteral("P"), acordo.Parcelas.first()}});
    EXPECT_DOUBLE_EQ(TCriticaLote::FracaoPorAcordos(divida), 0.5);
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_DEDUCOES (ID_DEDUCAO, ID_DIVIDA, FRACAO_REDUZIR) values (1, :D, 0.2)"),
                {{QStringLiteral("D"), divida}});
    // 0.5 + 0.2 - 0.5 x 0.2 = 0.6: the deduction applies to what the agreement left open. The
    // result comes from several floating-point steps, hence the small tolerance.
    EXPECT_NEAR(TCriticaLote::FracaoPorAcordos(divida), 0.6, 1e-12);
    EXPECT_DOUBLE_EQ(TCriticaLote::FracaoPorAcordos(Divida(QStringLiteral("12.002"), FDevedor)), 0);

    // The procedure is optional in a database, so the test creates it here. Each server needs its
    // own form: a table function on PostgreSQL, and on Firebird a procedure that yields its row
    // with suspend.
    if (Postgres())
        Banco().Executar(QStringLiteral("create function PROC_FRACAOPAGA(CARNE integer) returns table (FRACAO double precision) "
                                        "as $$ select 0.25::double precision $$ language sql"));
    else
        Banco().Executar(QStringLiteral("create procedure PROC_FRACAOPAGA (CARNE integer) returns (FRACAO double precision) "
                                        "as begin FRACAO = 0.25; suspend; end"));
    // The value is read into a variable so that the procedure is dropped before it is checked.
    const double comProcedimento = TCriticaLote::FracaoPorAcordos(divida);
    Banco().Executar(Postgres() ? QStringLiteral("drop function PROC_FRACAOPAGA(integer)")
                                : QStringLiteral("drop procedure PROC_FRACAOPAGA"));
    // 0.25 takes the place of the half paid by instalments: 0.25 + 0.2 - 0.05 = 0.4.
    EXPECT_NEAR(comProcedimento, 0.4, 1e-12);
}

// What an item keeps of a critique: "N" in the ticked checks and no log
// when clean; "S" where a check found something, with its log lines.
TEST_P(LotesExecucao, CriticaGravadaNoItem)
{
    const int lote = Lote();
    AdicionarDividasAoLote(lote, {{Divida(QStringLiteral("13.001"), FDevedor), QStringLiteral("IPTU"),
                                   QStringLiteral("13.001"), FDevedor}},
                           TChaveGrupoLote::Inscricao, 5);
    const int item = ValorUnicoSQL(AliasPadrao, QStringLiteral("select ID_LOTE_ITENS from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L"),
                                   {{QStringLiteral("L"), lote}})
                         .toInt();
    // A null log is shown as a word of its own, because null and empty text would otherwise look
    // alike in the comparison.
    const auto gravado = [item] {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select CRIT_FRACAO, CRIT_END_ENT, CRIT_CPF, CRIT_SIT, LOG from ZEQ_LOTE_INSCRICOES where "
                                  "ID_LOTE_ITENS = :I"));
        c.Vincular(QStringLiteral("I"), item);
        c.Executar();
        c.Proximo();
        return QStringList{c.Valor(0).toString(), c.Valor(1).toString(), c.Valor(2).toString(), c.Valor(3).toString(),
                           c.Valor(4).isNull() ? QStringLiteral("<nulo>") : c.Valor(4).toString()};
    };
    TChecagensCritica checagens;
    checagens.EnderecoEntrega = true;
    checagens.Situacao = true;
    // An empty result still writes: it is the N that lets a later run pass the item over. The CPF
    // was not ticked and stays empty, while the fraction is written without being ticked.
    TCriticaLote::Gravar(item, checagens, TResultadoCritica());
    EXPECT_EQ(gravado(), (QStringList{QStringLiteral("N"), QStringLiteral("N"), QString(), QStringLiteral("N"),
                                      QStringLiteral("<nulo>")}));
    TResultadoCritica achado;
    achado.Situacao = true;
    // The list of log lines is stored as one text in which each line ends with a line break, the
    // last one included.
    achado.Log = {QStringLiteral("Situação da Dívida (Em Acordo) inválida")};
    TCriticaLote::Gravar(item, checagens, achado);
    EXPECT_EQ(gravado(), (QStringList{QStringLiteral("N"), QStringLiteral("N"), QString(), QStringLiteral("S"),
                                      QStringLiteral("Situação da Dívida (Em Acordo) inválida\r\n")}));
}

// The delivery address by the stored queries: the parts whose query finds
// nothing are missing, unticked parts are not asked; a stored statement
// that is not a query is refused and changes nothing.
TEST_P(LotesExecucao, CriticaEnderecoDeEntrega)
{
    const int divida = Divida(QStringLiteral("16.001"), FDevedor);
    // This query finds a row only for an existing inscription; the next one finds none at all,
    // because no debt has the key -1. The same part can so be made to succeed or fail at will.
    const QString achada = QStringLiteral("select D019 from KOLT_LDIVIDA where D019 = :chave and D001 = :modulo");
    const QString vazia = QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = -1 and D001 = :modulo");
    // The number, the city and the state have the query that finds nothing but are not ticked. If
    // they were asked, they would appear among the missing parts.
    for (const auto &[codigo, flag, consulta] :
         {std::tuple{"EFENDLOG", "S", achada}, std::tuple{"EFENDNUM", "N", vazia}, std::tuple{"EFENDBAI", "S", vazia},
          std::tuple{"EFENDCID", "N", vazia}, std::tuple{"EFENDMTJ", "S", achada}, std::tuple{"EFENDEST", "N", vazia},
          std::tuple{"EFENDCEP", "S", vazia}})
        Parametro(QString::fromLatin1(codigo), QString::fromLatin1(flag), QStringLiteral("C"), consulta);
    TEnderecoEntregaCritica endereco;
    EXPECT_EQ(endereco.Faltas(QStringLiteral("16.001"), QStringLiteral("IPTU")), QStringLiteral("BAIRRO/CEP"));
    // With an unknown inscription the street and the court's municipality are missing too. The
    // names come in the fixed order of the parts, not in the order they were stored.
    EXPECT_EQ(endereco.Faltas(QStringLiteral("16.999"), QStringLiteral("IPTU")), QStringLiteral("LOGRADOURO/BAIRRO/MUNICIPIO TJ/CEP"));

    Parametro(QStringLiteral("EFENDLOG"), QStringLiteral("S"), QStringLiteral("C"),
              QStringLiteral("update KOLT_LDIVIDA set D019 = 'mudou' where D019 = :chave and D001 = :modulo"));
    // Made after the parameter was changed, so that this object meets the update.
    TEnderecoEntregaCritica alterada;
    try {
        alterada.Faltas(QStringLiteral("16.001"), QStringLiteral("IPTU"));
        ADD_FAILURE() << "a stored update ran";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Mensagem(), QStringLiteral("Query inválida, para corrigir acesse o botão configurações!"));
    }
    // The message alone would not show that the update was stopped before it ran, so the debt is
    // read again.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = :D"),
                            {{QStringLiteral("D"), divida}})
                  .toString()
                  .trimmed(),
              QStringLiteral("16.001"));

    // The configuration's "Salvar" keeps only single queries.
    QList<TEnderecoEntregaCritica::TParte> partes = endereco.Partes();
    // Two statements in one text, an update, and a word that merely begins like select: none of
    // them is a single query, and one bad part refuses the whole save.
    for (const QString &ruim : {QStringLiteral("select 1 from UVE_PARAMETROS; delete from UVE_PARAMETROS"),
                                QStringLiteral("update KOLT_LDIVIDA set D019 = D019"), QStringLiteral("selected")}) {
        partes[2].Consulta = ruim;
        EXPECT_THROW(TEnderecoEntregaCritica::Salvar(partes, QStringLiteral("V")), ERecusa) << ruim.toStdString();
    }
    partes[2].Consulta = achada;
    // Index 2 is the district. It is switched off while its query is good, so from here on only
    // the postcode can be missing.
    partes[2].Ativa = false;
    TEnderecoEntregaCritica::Salvar(partes, QStringLiteral("Z"));
    TEnderecoEntregaCritica salva;
    EXPECT_FALSE(salva.Partes()[2].Ativa);
    // The parts were taken from the first object, whose street query was still a select. Saving
    // them therefore also replaces the stored update, and the street is found again.
    EXPECT_EQ(salva.Faltas(QStringLiteral("16.001"), QStringLiteral("IPTU")), QStringLiteral("CEP"));
}

// The default texts over the address procedure, read together, find what
// each part's query asked alone finds, in the parts' order; a part kept at
// a text of its own and a part unticked leave the others as they were.
TEST_P(LotesExecucao, CriticaEnderecoDeEntregaPadrao)
{
    // The default texts call this procedure; without it the comparison would have nothing to run.
    ASSERT_TRUE(ExisteProcedure(AliasPadrao, QStringLiteral("PROC_KOLT_ENDERECOS")));
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L004, L008) values (15, 'DAS PALMEIRAS', 1)"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002, I007, I024, I025) "
                               "values (17001, '17.001', 15, '10', 'AV. CENTRAL', '99')"),
                {});
    const char *codigos[] = {"EFENDLOG", "EFENDNUM", "EFENDBAI", "EFENDCID", "EFENDMTJ", "EFENDEST", "EFENDCEP"};
    // Each part's default text written another way: asked alone.
    const auto aParte = [](const char *codigo) {
        // Another spelling of one keyword leaves the meaning as it is but makes the text differ
        // from the default, so the part can no longer be read together with the others.
        return TEnderecoEntregaCritica::ConsultaPadrao(QString::fromLatin1(codigo))
            .replace(QStringLiteral("select"), QStringLiteral("SELECT"));
    };
    // Writes the parameters of all seven parts first and creates the reader afterwards, so each
    // variant starts from its own complete configuration.
    const auto faltas = [&](const std::function<void(const char *)> &configurar) {
        for (const char *codigo : codigos)
            configurar(codigo);
        return TEnderecoEntregaCritica().Faltas(QStringLiteral("17.001"), QStringLiteral("IPTU"));
    };
    const QString juntas = faltas([&](const char *c) { Parametro(QString::fromLatin1(c), QStringLiteral("S")); });
    const QString sos = faltas([&](const char *c) { Parametro(QString::fromLatin1(c), QStringLiteral("S"), QStringLiteral("C"), aParte(c)); });
    EXPECT_EQ(juntas, sos);
    // Two empty or two full lists would also be equal. These lines make sure that the address has
    // something to find, its street, and something missing, its postcode.
    EXPECT_FALSE(juntas.isEmpty());
    EXPECT_FALSE(juntas.contains(QStringLiteral("LOGRADOURO"))) << juntas.toStdString();
    EXPECT_TRUE(juntas.endsWith(QStringLiteral("CEP"))) << juntas.toStdString();
    // Only the district has a text of its own here; the six others stay on the shared query.
    const QString misturadas = faltas([&](const char *c) {
        const bool propria = QLatin1String(c) == QLatin1String("EFENDBAI");
        Parametro(QString::fromLatin1(c), QStringLiteral("S"), QStringLiteral("C"), propria ? aParte(c) : QString());
    });
    EXPECT_EQ(misturadas, juntas);
    const QString semCep = faltas([&](const char *c) {
        Parametro(QString::fromLatin1(c), QLatin1String(c) == QLatin1String("EFENDCEP") ? QStringLiteral("N") : QStringLiteral("S"));
    });
    // The postcode is the last part, so putting it back at the end must give the full list again.
    // That shows the other parts were not disturbed by its absence.
    EXPECT_EQ(semCep + QStringLiteral("/CEP"), juntas);
}

// The property or business address: the missing parts of each kind of
// registration, the client's municipality without a court code, and the
// parts the configuration leaves out.
TEST_P(LotesExecucao, CriticaEnderecoDoImovel)
{
    const auto sql = [](const QString &texto) { ExecutarSQL(AliasPadrao, texto, {}); };
    sql(QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, CODIGO_TJRJ) "
                       "values (9909901, 'Municipio Teste', 'RJ', 77)"));
    // The municipality is found through the client row, so only the one written here may exist.
    sql(QStringLiteral("delete from UVE_CLIENTES"));
    sql(QStringLiteral("insert into UVE_CLIENTES (NOME, CODIGO_MUNICIPIO) values ('Prefeitura', 9909901)"));
    // The first street has a district reference in L005 and the second has none, so the district
    // is missing for whatever lies on the second.
    sql(QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L000, L004, L005) values (7001, 7001, 'Rua Um', 3)"));
    sql(QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L000, L004) values (7002, 7002, 'Rua Dois')"));
    sql(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002, I007, I010) values (8001, '40.001', 7001, "
                       "'10', '13000000')"));
    sql(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I002) values (8002, '40.002', 7002)"));
    sql(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M015, M019, M022) values (8003, '50.001', "
                       "7001, '5', '13000001')"));
    // The business has a number but its street is 0, which points to no street. What hangs on the
    // street is then missing, while the number is not.
    sql(QStringLiteral("insert into DRYX_MOBILIARIO (REFERENCIAL, M000, M015, M019) values (8004, '50.002', 0, '5')"));

    const TEnderecoImovelCritica todas{TPartesImovelCritica()};
    // The module decides which registration is read: IPTU and BLQ look up the property, PONF the
    // business. ITBI has no such address to check, so the incomplete property 40.002 gives nothing
    // under it. An inscription that is not registered lacks all its parts.
    const struct
    {
        const char *Inscricao;
        const char *Modulo;
        const char *Faltas;
    } casos[] = {
        {"40.001", "IPTU", ""},
        {"40.002", "BLQ", "NUMERO/BAIRRO/CEP"},
        {"40.999", "IPTU", "LOGRADOURO/NUMERO/BAIRRO/CEP"},
        {"50.001", "PONF", ""},
        {"50.002", "PONF", "LOGRADOURO/BAIRRO/CEP/MUNICIPIO TJ"},
        {"40.002", "ITBI", ""},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(todas.Faltas(QString::fromLatin1(caso.Inscricao), QString::fromLatin1(caso.Modulo)),
                  QString::fromLatin1(caso.Faltas))
            << caso.Inscricao << " " << caso.Modulo;

    // The property 40.002 lacks three parts; with two of them left out of the check only the
    // district remains.
    TPartesImovelCritica semNumeroNemCep;
    semNumeroNemCep.Numero = false;
    semNumeroNemCep.Cep = false;
    EXPECT_EQ(TEnderecoImovelCritica(semNumeroNemCep).Faltas(QStringLiteral("40.002"), QStringLiteral("IPTU")),
              QStringLiteral("BAIRRO"));
    // The client's municipality is at fault here and not the property, so even the complete 40.001
    // is reported.
    sql(QStringLiteral("update UVE_MUNICIPIOS set CODIGO_TJRJ = null where CODIGO_MUNICIPIO = 9909901"));
    EXPECT_EQ(TEnderecoImovelCritica(TPartesImovelCritica()).Faltas(QStringLiteral("40.001"), QStringLiteral("IPTU")),
              QStringLiteral("MUNICIPIO TJ"));
}

// A run over a batch of open debts: the clean item keeps "N" in the ticked
// checks and no log, the debt in agreement is listed as diverging from the
// batch's kind with its log line; the items are counted.
TEST_P(LotesExecucao, CriticaDoLote)
{
    // The six parameters must exist or the run is refused; with N none of their queries is asked.
    for (const char *codigo : {"EFENDLOG", "EFENDNUM", "EFENDBAI", "EFENDCID", "EFENDEST", "EFENDCEP"})
        Parametro(QString::fromLatin1(codigo), QStringLiteral("N"));
    Parametro(QStringLiteral("APENEXEC"), QStringLiteral("S"));
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("0"));
    Parametro(QStringLiteral("EFCPFCPJ"), QStringLiteral("A"));
    const int lote = Lote();
    const int aberta = Divida(QStringLiteral("17.001"), FDevedor, QStringLiteral("2020"), 100, 0);
    const int emAcordo = Divida(QStringLiteral("17.002"), FDevedor, QStringLiteral("2020"), 100, 1);
    AdicionarDividasAoLote(lote, {{aberta, QStringLiteral("IPTU"), QStringLiteral("17.001"), FDevedor},
                                  {emAcordo, QStringLiteral("IPTU"), QStringLiteral("17.002"), FDevedor}},
                           TChaveGrupoLote::Inscricao, 5);
    TChecagensCritica checagens;
    checagens.Contribuinte = true;
    checagens.Situacao = true;
    // Without a progress control the run cannot be interrupted and goes through to the end.
    const TFimCritica fim = TExecucaoCritica::Executar(lote, checagens, nullptr);
    EXPECT_EQ(fim.Contadores.Total, 2);
    EXPECT_EQ(fim.Contadores.Pendencias, 1);
    EXPECT_EQ(fim.Contadores.Situacao, 1);
    // The fraction is named first although it was not ticked, because it is part of each run.
    EXPECT_EQ(fim.Opcoes, QStringLiteral("Opções de Crítica utilizadas: Fração Paga,Contribuinte,Situação da Dívida"));
    // Clean items are counted but not listed.
    ASSERT_EQ(fim.Linhas.size(), 1);
    EXPECT_EQ(fim.Linhas[0].Divida, emAcordo);
    EXPECT_EQ(fim.Linhas[0].Resultado.TextoSituacao, QStringLiteral("Status Divergente com o tipo de lote"));
    const auto gravado = [](int divida) {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select CRIT_FRACAO, CRIT_CONT, CRIT_SIT, CRIT_CPF, LOG from ZEQ_LOTE_INSCRICOES "
                                  "where ID_DIVIDA = :D"));
        c.Vincular(QStringLiteral("D"), divida);
        c.Executar();
        c.Proximo();
        return QStringList{c.Valor(0).toString(), c.Valor(1).toString(), c.Valor(2).toString(), c.Valor(3).toString(),
                           c.Valor(4).isNull() ? QStringLiteral("<nulo>") : c.Valor(4).toString()};
    };
    EXPECT_EQ(gravado(aberta), (QStringList{QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), QString(),
                                            QStringLiteral("<nulo>")}));
    EXPECT_EQ(gravado(emAcordo), (QStringList{QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("S"), QString(),
                                              QStringLiteral("Situação da Dívida (Em Acordo) inválida\r\n")}));

    // "Interromper" after the first item: it stays critiqued, the next is
    // left as it was.
    struct TParaDepoisDoPrimeiro : IControleProgresso
    {
        // Counts the progress reports. One comes per item, so a stop is asked for as soon as the
        // first item is done, and the run looks at it before taking the next.
        int Feitos = 0;
        void InitProgress(int, const QString &, bool) override {}
        void UpdateProgress(const QString &) override { ++Feitos; }
        void EndProgress() override {}
        bool ParadaSolicitada() const override { return Feitos >= 1; }
    } parada;
    // Both results are cleared, so a filled CRIT_SIT afterwards can only come from the interrupted
    // run.
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_INSCRICOES set CRIT_SIT = null, LOG = null where ID_LOTE = :L"),
                {{QStringLiteral("L"), lote}});
    const TFimCritica interrompida = TExecucaoCritica::Executar(lote, checagens, &parada);
    EXPECT_TRUE(interrompida.Interrompido);
    EXPECT_EQ(InteirosSQL(AliasPadrao,
                          QStringLiteral("select count(*) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L and CRIT_SIT is not null"),
                          {{QStringLiteral("L"), lote}}),
              QList<int>{1});
}

// The debt updater of a run: the lists it brought to date, failing on
// the debt it is told to.
class TAtualizadorCritica : public TAtualizadorTeste
{
public:
    // The run makes its updaters through the factory and discards them, so the lists are collected
    // in the test's variable, held by reference.
    TAtualizadorCritica(QStringList &listas, int falha)
        : FListas(listas)
        , FFalha(falha)
    {
    }
    void Calcular() override
    {
        // The list is split before the search: as plain text, key 12 would also be found inside
        // 112. The throw comes before the append, so a failed list is not recorded as brought to
        // date.
        if (FLista.split(u',').contains(QString::number(FFalha)))
            throw EKoltErro(QStringLiteral("Fórmula inválida."));
        FListas.append(FLista);
    }

private:
    QStringList &FListas;
    int FFalha;
};

// A run over more items than one unit and one written statement take:
// each item keeps its own results, whatever group it was read and written
// in, and every debt is brought to date once. The units are cut by the
// debts' keys, which here go against the item list (the inscriptions are
// numbered backwards). A failing update ends the run with its message,
// the units before it kept.
TEST_P(LotesExecucao, CriticaDeMuitosItens)
{
    for (const char *codigo : {"EFENDLOG", "EFENDNUM", "EFENDBAI", "EFENDCID", "EFENDEST", "EFENDCEP"})
        Parametro(QString::fromLatin1(codigo), QStringLiteral("N"));
    Parametro(QStringLiteral("APENEXEC"), QStringLiteral("N"));
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("0"));
    Parametro(QStringLiteral("EFCPFCPJ"), QStringLiteral("A"));
    const int lote = Lote();
    QList<TDividaLote> dividas;
    QSet<int> emAcordo;
    // Thirty more than one unit holds, so the run needs at least a second one that is only partly
    // filled.
    const int quantos = TExecucaoCritica::ItensPorConfirmacao + 30;
    // Written in one transaction: a commit a debt would take most of the
    // test's time.
    TTransacao criacao(AliasPadrao);
    for (int i = 0; i < quantos; ++i) {
        // The number is padded to four digits and counts down, so the first debt made has the last
        // inscription. Sorting by inscription and sorting by key then give opposite orders, and
        // results written to the wrong item would show.
        const QString inscricao = QStringLiteral("31.%1").arg(quantos - i, 4, 10, QLatin1Char('0'));
        // One debt in seven is in agreement, so the findings are spread over the units instead of
        // lying in one block.
        const int divida = Divida(inscricao, FDevedor, QStringLiteral("2020"), 100, i % 7 == 3 ? 1 : 0);
        if (i % 7 == 3)
            emAcordo.insert(divida);
        dividas.append({divida, QStringLiteral("IPTU"), inscricao, FDevedor});
    }
    AdicionarDividasAoLote(lote, dividas, TChaveGrupoLote::Inscricao, 5);
    criacao.Confirmar();
    QStringList listas;
    int falha = 0;
    // The lambda refers to falha itself and not to its value now, so setting it later changes the
    // updaters made in the second run. With 0 no debt matches and none fails.
    TFabrica<IAtualizaDivida>::Registrar([&] { return std::make_unique<TAtualizadorCritica>(listas, falha); });
    TChecagensCritica checagens;
    checagens.Situacao = true;
    const TFimCritica fim = TExecucaoCritica::Executar(lote, checagens, nullptr);
    EXPECT_EQ(fim.Contadores.Total, quantos);
    EXPECT_EQ(fim.Contadores.Situacao, emAcordo.size());
    QList<int> atualizadas;
    for (const QString &lista : std::as_const(listas))
        for (const QString &chave : lista.split(u','))
            atualizadas.append(chave.toInt());
    std::sort(atualizadas.begin(), atualizadas.end());
    QList<int> todas;
    for (const TDividaLote &d : std::as_const(dividas))
        todas.append(d.Divida);
    std::sort(todas.begin(), todas.end());
    // Both lists are sorted and keep repeats, so a debt updated twice or left out makes them
    // differ.
    EXPECT_EQ(atualizadas, todas);
    const auto gravadas = [lote] {
        QHash<int, QStringList> linhas;
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select ID_DIVIDA, CRIT_FRACAO, CRIT_SIT, LOG from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L"));
        c.Vincular(QStringLiteral("L"), lote);
        c.Executar();
        while (c.Proximo())
            linhas.insert(c.Valor(0).toInt(), {c.Valor(1).toString(), c.Valor(2).toString(),
                                               c.Valor(3).isNull() ? QStringLiteral("<nulo>") : c.Valor(3).toString()});
        return linhas;
    };
    const QHash<int, QStringList> linhas = gravadas();
    EXPECT_EQ(linhas.size(), quantos);
    // Each row is judged by whether its own debt is in agreement; totals alone would not notice
    // results swapped between items.
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
        EXPECT_EQ(it.value(), emAcordo.contains(it.key())
                                  ? (QStringList{QStringLiteral("N"), QStringLiteral("S"),
                                                 QStringLiteral("Situação da Dívida (Em Acordo) inválida\r\n")})
                                  : (QStringList{QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("<nulo>")}));

    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_INSCRICOES set CRIT_SIT = null where ID_LOTE = :L"),
                {{QStringLiteral("L"), lote}});
    // The greatest key lies in the last unit, since the units are cut by the debts' keys. The
    // units before it are thus complete when the error comes.
    falha = todas.last();
    try {
        TExecucaoCritica::Executar(lote, checagens, nullptr);
        ADD_FAILURE() << "a failing update ends the run";
    } catch (const ERecusa &erro) {
        EXPECT_TRUE(erro.Mensagem().endsWith(QStringLiteral("Pré-ajuizamento não realizado. Erro na atualização da dívida!")))
            << qPrintable(erro.Mensagem());
    }
    // The registered lambda refers to local variables of this test, so it must be gone before they
    // are.
    TFabrica<IAtualizaDivida>::Remover();
    const int critica = InteirosSQL(AliasPadrao,
                                    QStringLiteral("select count(*) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L and "
                                                   "CRIT_SIT is not null"),
                                    {{QStringLiteral("L"), lote}})
                            .value(0);
    // More than none shows that the first unit was kept, fewer than all that the failing one was
    // undone. CRIT_SIT was cleared before the run, so older results do not count.
    EXPECT_GT(critica, 0);
    EXPECT_LT(critica, quantos);
}

// "Corrigir Fração" writes the correct fraction of a row once, and never a
// correct fraction of 1.
TEST_P(LotesExecucao, CorrigirFracoes)
{
    const int lote = Lote();
    const int errada = Divida(QStringLiteral("19.001"), FDevedor);
    const int quitada = Divida(QStringLiteral("19.002"), FDevedor);
    AdicionarDividasAoLote(lote, {{errada, QStringLiteral("IPTU"), QStringLiteral("19.001"), FDevedor},
                                  {quitada, QStringLiteral("IPTU"), QStringLiteral("19.002"), FDevedor}},
                           TChaveGrupoLote::Inscricao, 5);
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_INSCRICOES set CRIT_FRACAO = 'S' where ID_LOTE = :L"),
                {{QStringLiteral("L"), lote}});
    const auto item = [](int divida) {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select ID_LOTE_ITENS from ZEQ_LOTE_INSCRICOES where ID_DIVIDA = :D"),
                             {{QStringLiteral("D"), divida}})
            .toInt();
    };
    // Stands in for a row of a finished critique, with only the fields the correction reads. The
    // fraction the critique read is left at its default of 0, which is also what the new debts
    // hold.
    const auto linha = [&](int divida, double correta) {
        TLinhaCritica l;
        l.Item = item(divida);
        l.Divida = divida;
        l.Dados.FracaoCorreta = correta;
        l.Resultado.Fracao = true;
        return l;
    };
    TLinhaCritica primeira = linha(errada, 0.6);
    TLinhaCritica segunda = linha(quitada, 1);
    // The rows are passed by pointer because the call marks them as corrected, and that mark stops
    // a second correction below.
    const TCorrecaoFracoes correcao = TExecucaoCritica::CorrigirFracoes({&primeira, &segunda});
    EXPECT_EQ(correcao.Alterados, 1);
    // A correct fraction of 1 means nothing is left to pay. Such a debt is counted apart and its
    // fraction stays at 0.
    EXPECT_EQ(correcao.Quitados, 1);
    EXPECT_TRUE(primeira.FracaoCorrigida);
    const auto fracao = [](int divida) {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = :D"),
                             {{QStringLiteral("D"), divida}})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(fracao(errada), 0.6);
    EXPECT_DOUBLE_EQ(fracao(quitada), 0);
    // The stored finding is turned to N together with the debt, so the next critique does not
    // treat the item as a problem.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select CRIT_FRACAO from ZEQ_LOTE_INSCRICOES where ID_LOTE_ITENS = :I"),
                            {{QStringLiteral("I"), primeira.Item}})
                  .toString(),
              QStringLiteral("N"));
    EXPECT_EQ(TExecucaoCritica::CorrigirFracoes({&primeira}).Alterados, 0) << "corrected once";

    // A payment posted by another clerk after the critique read the fraction:
    // the debt is left with it and named; the other is corrected.
    const int paga = Divida(QStringLiteral("19.003"), FDevedor);
    const int outra = Divida(QStringLiteral("19.004"), FDevedor);
    AdicionarDividasAoLote(lote, {{paga, QStringLiteral("IPTU"), QStringLiteral("19.003"), FDevedor},
                                  {outra, QStringLiteral("IPTU"), QStringLiteral("19.004"), FDevedor}},
                           TChaveGrupoLote::Inscricao, 5);
    TLinhaCritica terceira = linha(paga, 0.5);
    TLinhaCritica quarta = linha(outra, 0.5);
    // The row still believes in 0 while the debt now holds 0.25. Writing 0.5 over it would lose
    // the payment, so the correction has to compare with the value it was worked out from.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D038 = 0.25 where D000 = :D"), {{QStringLiteral("D"), paga}});
    const TCorrecaoFracoes mudada = TExecucaoCritica::CorrigirFracoes({&terceira, &quarta});
    EXPECT_EQ(mudada.Alterados, 1);
    // The refused debt is reported by its key and does not hold back the other row of the same
    // call.
    EXPECT_EQ(mudada.Mudadas, QList<int>{paga});
    EXPECT_FALSE(terceira.FracaoCorrigida);
    EXPECT_TRUE(quarta.FracaoCorrigida);
    EXPECT_DOUBLE_EQ(fracao(paga), 0.25);
    EXPECT_DOUBLE_EQ(fracao(outra), 0.5);
}

// The persons of an item's critique: one row per item and person.
TEST_P(LotesExecucao, CriticaDePessoas)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_CRITICA_PESSOA (ID_LOTE_ITENS, ID_PESSOA, BLOQUEADA) values (1, :P, 1)"),
                {{QStringLiteral("P"), FDevedor}});
    // The column was not given in the insert, so it must have a default of 0: a recorded person
    // counts as not removed.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select REMOVIDA from ZEQ_CRITICA_PESSOA where ID_LOTE_ITENS = 1"),
                            {})
                  .toInt(),
              0);
    // The same item and person a second time is refused even with other values in the remaining
    // columns.
    EXPECT_THROW(ExecutarSQL(AliasPadrao,
                             QStringLiteral("insert into ZEQ_CRITICA_PESSOA (ID_LOTE_ITENS, ID_PESSOA) values (1, :P)"),
                             {{QStringLiteral("P"), FDevedor}}),
                 EKoltErro);
}

// The party query by the persons' own addresses: the partners of the
// property in the order of their types and start, the ended link left out;
// the delivery address where complete, else the main one; the RG checked
// for natural persons; an earlier removal read back.
TEST_P(LotesExecucao, ConsultaDePartes)
{
    const TPartesTeste t = MontarPartes(AliasPadrao);
    TConsultaPartes::Preparar();
    // The last argument chooses the addresses: with 2 the query takes those of the persons
    // themselves.
    const QList<TPessoaParte> pessoas = TConsultaPartes::Ler(t.Divida, 777, t.Dono, QDate(2026, 1, 1), 2);
    ASSERT_EQ(pessoas.size(), 3);
    EXPECT_EQ(pessoas[0].IdPessoa, t.Dono);
    EXPECT_EQ(pessoas[1].IdPessoa, t.Empresa);
    EXPECT_EQ(pessoas[2].IdPessoa, t.Co);
    EXPECT_EQ((QList<int>{pessoas[0].TpPessoa, pessoas[1].TpPessoa, pessoas[2].TpPessoa}), (QList<int>{0, 1, 1}));
    const TPessoaParte &dono = pessoas[0];
    // 0 tells that the address shown is the delivery one. The co-responsible has only a main
    // address, so further down he has that street and a 1.
    EXPECT_EQ(dono.Principal, 0);
    EXPECT_EQ(dono.DsLogradouro, QStringLiteral("Rua de Entrega"));
    EXPECT_EQ(dono.Complemento, QStringLiteral("Fundos"));
    EXPECT_EQ(dono.DsMunicipio, QStringLiteral("Campinas"));
    EXPECT_EQ(dono.Uf, QStringLiteral("SP"));
    EXPECT_EQ(dono.Cep, QStringLiteral("13000000"));
    EXPECT_EQ(dono.Documento, QStringLiteral("52998224725"));
    // Asked for the natural person and not for the company, which has no RG.
    EXPECT_EQ(dono.CriticarRg, 1);
    EXPECT_EQ(dono.Rg, QStringLiteral("12.345-6"));
    EXPECT_EQ(dono.DtNascimento, QDate(1970, 1, 2));
    EXPECT_EQ(dono.DsTpPessoa, QStringLiteral("Fisica"));
    EXPECT_EQ(pessoas[2].Principal, 1);
    EXPECT_EQ(pessoas[2].DsLogradouro, QStringLiteral("Rua do Co"));
    const TPessoaParte &empresa = pessoas[1];
    EXPECT_EQ(empresa.Documento, QStringLiteral("11222333000181"));
    EXPECT_EQ(empresa.CriticarRg, 0);
    EXPECT_EQ(empresa.DsTpPessoa, QStringLiteral("Juridica"));
    EXPECT_EQ(empresa.Removida, 1);
    // A party without an address still gets a row, with empty fields; the critique needs it to
    // report what is missing.
    EXPECT_TRUE(empresa.DsLogradouro.isEmpty());
    EXPECT_EQ(empresa.Bloqueada, 0);
    // The block list is read with each call, so the change shows without another Preparar.
    TListaBloqueio::Bloquear(t.Co, 4, QString());
    EXPECT_EQ(TConsultaPartes::Ler(t.Divida, 777, t.Dono, QDate(2026, 1, 1), 2).at(2).Bloqueada, 1);

    // An exclusive owner type: the owners alone, the co-responsibles left
    // out; with a type that does not take all, the first owner alone.
    const int outroDono = TDadosTeste(AliasPadrao).Pessoa(QStringLiteral("Outro Dono"));
    // Copies the owner's link for another person, so both are owners with the same start.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, MODULO, "
                               "PERCENTAGEM, ID_TIPO_SOCIO) select 99005, REFERENCIAL_MOB, :P, DATA_INICIO, MODULO, 0, 1 "
                               "from DRYX_SOCIOS where ID_SOCIO = 99002"),
                {{QStringLiteral("P"), outroDono}});
    // Runs the query anew on each call, so each change to the links or types is seen in turn.
    const auto ids = [&] {
        QList<int> lidos;
        for (const TPessoaParte &p : TConsultaPartes::Ler(t.Divida, 777, t.Dono, QDate(2026, 1, 1), 2))
            lidos.append(p.IdPessoa);
        return lidos;
    };
    EXPECT_EQ(ids(), (QList<int>{t.Dono, outroDono, t.Empresa, t.Co}));
    // An owner who is a co-responsible too is one party.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, MODULO, "
                               "PERCENTAGEM, ID_TIPO_SOCIO) select 99006, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, "
                               "MODULO, 0, 3 from DRYX_SOCIOS where ID_SOCIO = 99002"),
                {});
    EXPECT_EQ(ids(), (QList<int>{t.Dono, outroDono, t.Empresa, t.Co}));
    ExecutarSQL(AliasPadrao, QStringLiteral("update DRYX_SOCIOS_TP set EXCLUSIVO = 'S' where MODULO = 'IPTU' and ID_SOCIO_TP = 1"), {});
    // An exclusive type that has partners shuts out the types after it, so the company and the
    // co-responsible disappear.
    EXPECT_EQ(ids(), (QList<int>{t.Dono, outroDono}));
    ExecutarSQL(AliasPadrao, QStringLiteral("update DRYX_SOCIOS_TP set TODOS = 'N' where MODULO = 'IPTU' and ID_SOCIO_TP = 1"), {});
    EXPECT_EQ(ids(), (QList<int>{t.Dono}));
}

// The parties in the batch critique: the item's persons recorded anew, the
// findings logged on the item and counted; a removal kept by the next run
// that critiques only problems, undone by a full one.
TEST_P(LotesExecucao, CriticaDasPartesNoLote)
{
    for (const char *codigo : {"EFENDLOG", "EFENDNUM", "EFENDBAI", "EFENDCID", "EFENDEST", "EFENDCEP"})
        Parametro(QString::fromLatin1(codigo), QStringLiteral("N"));
    Parametro(QStringLiteral("APENEXEC"), QStringLiteral("S"));
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("0"));
    Parametro(QStringLiteral("EFCPFCPJ"), QStringLiteral("A"));
    Parametro(QStringLiteral("UTMSENPE"), QStringLiteral("2"));
    // Needed before Lote is called below: an electronic batch cannot be created without it.
    Parametro(QStringLiteral("HABPETEL"), QStringLiteral("S"));
    const TPartesTeste t = MontarPartes(AliasPadrao);
    const int lote = Lote(QStringLiteral("2"));
    AdicionarDividasAoLote(lote, {{t.Divida, QStringLiteral("IPTU"), QStringLiteral("21.001"), t.Dono}},
                           TChaveGrupoLote::Inscricao, 5);
    const int item = ValorUnicoSQL(AliasPadrao, QStringLiteral("select ID_LOTE_ITENS from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L"),
                                   {{QStringLiteral("L"), lote}})
                         .toInt();
    TChecagensCritica checagens;
    checagens.Partes = true;
    const TFimCritica fim = TExecucaoCritica::Executar(lote, checagens, nullptr);
    EXPECT_EQ(fim.Contadores.Partes, 1);
    ASSERT_EQ(fim.Linhas.size(), 1);
    // The findings of both persons form one text, with a line break between them and none at the
    // end. The company is reported although a removal is on file, because that removal belongs to
    // item 777 and not to this one.
    const QString log = QStringLiteral("Interessado %1 - Dono do Imóvel [Campos obrigatórios: RG Inválido [12.345-6]]\r\n"
                                       "Interessado %2 - Empresa Ltda [Campos obrigatórios: Logradouro, Bairro, Município, "
                                       "Estado, CEP]")
                            .arg(t.Dono)
                            .arg(t.Empresa);
    EXPECT_EQ(fim.Linhas[0].Resultado.Log, QStringList{log});
    // The co-responsible has no problem, yet he is part of the result, since the window shows all
    // parties of an item.
    EXPECT_EQ(fim.Pessoas.size(), 3);
    const auto gravadas = [item] {
        QStringList linhas;
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select ID_PESSOA, BLOQUEADA, REMOVIDA from ZEQ_CRITICA_PESSOA where ID_LOTE_ITENS = :I "
                                  "order by ID_PESSOA"));
        c.Vincular(QStringLiteral("I"), item);
        c.Executar();
        while (c.Proximo())
            linhas.append(QStringLiteral("%1 %2 %3").arg(c.Valor(0).toInt()).arg(c.Valor(1).toInt()).arg(c.Valor(2).toInt()));
        return linhas;
    };
    // All three are recorded, those without a finding too, so a later removal has a row to be
    // written to. The expected order relies on the persons having been created as owner,
    // co-responsible, company.
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("%1 0 0").arg(t.Dono), QStringLiteral("%1 0 0").arg(t.Co),
                                       QStringLiteral("%1 0 0").arg(t.Empresa)}));
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select CRIT_PARTES from ZEQ_LOTE_INSCRICOES where ID_LOTE_ITENS = :I"),
                            {{QStringLiteral("I"), item}})
                  .toString(),
              QStringLiteral("S"));

    // The clerk removes the company; the next run of problems only keeps
    // that, and the owner's RG is what is left.
    QList<TPessoaCritica> doItem = fim.Pessoas;
    ASSERT_TRUE(TCriticaPartesItem::MarcarRemocao(doItem, t.Empresa));
    // Ticking changes only the list in memory; this call writes the removal that the next run
    // reads.
    TCriticaPartesItem::RemoverMarcadas(doItem);
    // The option for unchecked or faulty items is still at its default, true, and that is what
    // makes this run respect the removal.
    const TFimCritica segunda = TExecucaoCritica::Executar(lote, checagens, nullptr);
    ASSERT_EQ(segunda.Linhas.size(), 1);
    EXPECT_EQ(segunda.Linhas[0].Resultado.Log,
              QStringList{QStringLiteral("Interessado %1 - Dono do Imóvel [Campos obrigatórios: RG Inválido [12.345-6]]")
                              .arg(t.Dono)});
    EXPECT_TRUE(gravadas().contains(QStringLiteral("%1 0 1").arg(t.Empresa)));
    // A full critique starts from nothing, so the company comes back with REMOVIDA at 0.
    checagens.SomenteSemCriticaOuComProblemas = false;
    TExecucaoCritica::Executar(lote, checagens, nullptr);
    EXPECT_TRUE(gravadas().contains(QStringLiteral("%1 0 0").arg(t.Empresa)));
}

// Pre-filing reads the parties with the party query: the persons the
// clerk removed from the item and the blocked ones are no parties of the
// process.
TEST_P(LotesExecucao, PreAjuizamentoComAConsultaDePartes)
{
    Parametro(QStringLiteral("UTMSENPE"), QStringLiteral("2"));
    const TPartesTeste t = MontarPartes(AliasPadrao);
    TDadosTeste(AliasPadrao).Detalhe(t.Divida, 1, 1, {100, 0, QDate(2020, 3, 10)});
    const int lote = Lote();
    AdicionarDividasAoLote(lote, {{t.Divida, QStringLiteral("IPTU"), QStringLiteral("21.001"), t.Dono}},
                           TChaveGrupoLote::Inscricao, 5);
    // The key of the item is taken from the batch in the same statement, because a removal counts
    // only for the item it was recorded on.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_CRITICA_PESSOA (ID_LOTE_ITENS, ID_PESSOA, BLOQUEADA, REMOVIDA) "
                               "select ID_LOTE_ITENS, :P, 0, 1 from ZEQ_LOTE_INSCRICOES where ID_LOTE = :L"),
                {{QStringLiteral("P"), t.Empresa}, {QStringLiteral("L"), lote}});
    // The block holds for the person everywhere and not for one item. With the company removed,
    // only the owner is left as a party.
    TListaBloqueio::Bloquear(t.Co, 4, QString());

    TOpcoesPreAjuizamento opcoes;
    opcoes.Procurador = 7;
    opcoes.ProcuradorInformado = true;
    TPreAjuizamento run(AliasPadrao, lote, nullptr);
    // Stops the test if no process was made, since the queries below reach the parties through the
    // process the debt was given.
    ASSERT_EQ(run.Executar(opcoes).Concluidos, 1);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao,
                            QStringLiteral("select count(*) from KOLT_PARTES_PROCESSO P join KOLT_LDIVIDA D on "
                                           "D.ID_EXECUCAO = P.ID_EXECUCAO where D.D000 = :D"),
                            {{QStringLiteral("D"), t.Divida}})
                  .toInt(),
              1);
    // Read as a single value, which is sound only because the count before it is 1.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao,
                            QStringLiteral("select P.ID_PESSOA from KOLT_PARTES_PROCESSO P join KOLT_LDIVIDA D on "
                                           "D.ID_EXECUCAO = P.ID_EXECUCAO where D.D000 = :D"),
                            {{QStringLiteral("D"), t.Divida}})
                  .toInt(),
              t.Dono);
}

// The suite runs once for each configured server, and the names of the cases carry the server, so
// a failure on one of them can be told from the other.
INSTANTIATE_TEST_SUITE_P(Servidores, LotesExecucao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
