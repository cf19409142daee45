/*
 * Turns stored codes into display texts and colours by position in constant arrays. The raw arrays
 * are private to the unnamed namespace; the public objects at the end of the file wrap them,
 * holding a pointer, a row count and the table's own name for error messages. Lookups check the
 * code against that count and pass a bad one to a single throwing function. Two helpers build on
 * this: one maps a letter to a row number first, the other searches rows by their first field.
 * Nothing here changes at run time, so calls need no order, but inserting or reordering rows
 * changes what stored codes mean.
 */
#include "Constantes.h"

#include "Excecoes.h"

#include <cstddef>

namespace {

// Shared by the text and colour lookups so both report a bad code alike. Being noreturn, it lets
// them index the array straight after the check without an else branch.
[[noreturn]] void ConstantesForaDaTabela(QStringView nome, int codigo, int count)
{
    // The upper bound shown is the last valid code, not the row count: code 13 on the 13 rows of
    // vt_Status_Carne reads "Código 13 fora da tabela vt_Status_Carne (0 a 12)".
    throw EErroFaixa(QStringLiteral("Código %1 fora da tabela %2 (0 a %3)")
                         .arg(codigo)
                         .arg(nome)
                         .arg(count - 1));
}

// Takes the array by reference so that its length is deduced from the type; a plain pointer would
// not compile. Each table's count therefore follows its array when a row is added, with no number
// to update by hand.
template <typename T, std::size_t N>
constexpr int ConstantesContagem(const T (&)[N])
{
    return static_cast<int>(N);
}

// ---- Status and kind tables ------------------------------------------------

constexpr QStringView cstStatusDividaAtiva[] = {
    u"Em Aberto", u"Em Acordo", u"Em Execução", u"Quitado", u"Cancelado",
    u"Anistiada", u"Suspenso", u"",
};

constexpr QStringView cstStatusDetalhesDivida[] = {
    u"Ativo", u"Inativo", u"Excluido",
};

// cstCoresStatusCarnes runs parallel to this array, 13 entries each. Nothing ties the two lengths
// together, so a status added here needs its colour at the same index, or Cor throws for a code
// that Texto accepts.
constexpr QStringView cstStatusCarne[] = {
    u"Sem Calculo", u"Calculado", u"Impresso", u"Entregue", u"Com Pagamento",
    u"Com Pagamento(s) Cancelado(s)", u"Cancelado", u"Substituído",
    u"Em Divida Ativa", u"Em Anistia", u"Quitado", u"Em Execução Fiscal",
    u"Suspenso",
};

// The classic 16-colour palette values, one per carnê status.
constexpr unsigned int cstCorPreto = 0x000000;
constexpr unsigned int cstCorRoxo = 0x800080;
// Red is the high byte. A Windows COLORREF has the opposite byte order, where this value would
// show as red.
constexpr unsigned int cstCorAzul = 0x0000FF;
constexpr unsigned int cstCorCinza = 0x808080;
constexpr unsigned int cstCorCiano = 0x00FFFF;
constexpr unsigned int cstCorVerde = 0x008000;
constexpr unsigned int cstCorVermelho = 0xFF0000;
constexpr unsigned int cstCorOliva = 0x808000;

constexpr unsigned int cstCoresStatusCarnes[] = {
    cstCorPreto,                            // 0 Sem Calculo
    cstCorRoxo, cstCorRoxo, cstCorRoxo,     // 1 Calculado, 2 Impresso, 3 Entregue
    cstCorAzul, cstCorAzul,                 // 4 and 5, with payment
    cstCorCinza, cstCorCinza,               // 6 Cancelado, 7 Substituído
    cstCorPreto,                            // 8 Em Divida Ativa
    cstCorCiano,                            // 9 Em Anistia
    cstCorVerde,                            // 10 Quitado
    cstCorVermelho,                         // 11 Em Execução Fiscal
    cstCorOliva,                            // 12 Suspenso
};

// Debt status colours (D029).
constexpr unsigned int cstCoresStatus[] = {
    cstCorRoxo,      // 0 Em Aberto
    cstCorAzul,      // 1 Em Acordo
    cstCorVermelho,  // 2 Em Execução
    cstCorVerde,     // 3 Quitado
    cstCorCinza,     // 4 Cancelado
    cstCorCiano,     // 5 Anistiada
    cstCorOliva,     // 6 Suspenso
};

// Row 11, "Divida Ativa", is the one that cstStatus11Parc breaks down into stages, so its position
// matters to that table too.
constexpr QStringView cstStatusParcela[] = {
    u"Sem Pagamento", u"Pendente", u"Anulada", u"Pagamento Cancelado",
    u"Baixa Manual", u"Baixa Automatica", u"Restituida Parcial",
    u"Restituida Total", u"Carnê Cancelado", u"Carnê Pago em unica",
    u"Carnê Pago em Parcelas", u"Divida Ativa", u"Baixa após Dívida",
    u"Carnê Suspenso",
};

constexpr QStringView cstStatus11Parc[] = {
    u"Cobrança Amigavel", u"Pre-Ajuizada", u"Dívida Fiscal",
};

// Not interchangeable with the debt statuses, although the first rows agree: code 5 is "Suspenso"
// here and "Anistiada" in cstStatusDividaAtiva, where "Suspenso" is 6.
constexpr QStringView cstStatusProcessoExecucao[] = {
    u"Em Aberto", u"Em Acordo", u"Em Ajuizamento", u"Quitado", u"Cancelado",
    u"Suspenso", u"Desmembrado",
};

// The order is tied to cstLetrasStatusExecucao: the position of a letter there is the row here, so
// "P" at position 1 gives "Em Ajuizamento". Change both together.
constexpr QStringView cstStatusExecucao[] = {
    u"Não Ajuizado", u"Em Ajuizamento", u"Em Execução",
};

// The letters of D016, in the order of cstStatusExecucao.
constexpr QStringView cstLetrasStatusExecucao = u"NPS";

// The code is also written inside the text, so Texto(1) gives "1 - Justiça Federal" with its
// prefix. Moving a row would make prefix and index disagree.
constexpr QStringView cstLocalAjuizamento[] = {
    u"0 - Justiça Estadual", u"1 - Justiça Federal",
};

constexpr QStringView cstApensamento[] = {
    u"Apensado", u"Mestre", u"Normal",
};

constexpr QStringView cstTipoCertidao[] = {
    u"CN", u"CP", u"CPN",
};

constexpr QStringView cstStatusContab[] = {
    u"Importado", u"Classificado (Parcial)", u"Classificado", u"Contabilizado",
};

// Shares only code 0, "Importado", with cstStatusContab; from 1 on the same number means something
// else.
constexpr QStringView cstStatusMovimento[] = {
    u"Importado", u"Baixado", u"Irregular", u"Cancelado", u"Restituido",
    u"Estornado",
};

constexpr QStringView cstNaturezaConta[] = {
    u"Receita Orçamentária", u"Despesa Orçamentária", u"Obrigações a Pagar",
    u"Resultado Financeiro", u"Extra Orçamentária", u"Disponibilidades",
};

constexpr QStringView cstTipoValConta[] = {
    u"Valor", u"Quantidade", u"Fração",
};

constexpr QStringView cstClassificaContaJOX[] = {
    u"< nenhum >", u"Leitura Anterior", u"Leitura Atual", u"Consumo", u"Média",
    u"Taxa Agua", u"Taxa Esgoto", u"Débito Anterior", u"Total",
    u"Total c/ Multa",
};

constexpr QStringView cstTpEntidade[] = {
    u"Migração", u"Pessoa Jurídica", u"Pessoa Física",
    u"Identificação Especial (Sem CPF/CNPJ)",
};

// The order differs from cstTipoCampo: "Data" is 0 here and 2 there, so a code from one table must
// not be looked up in the other.
constexpr QStringView cstTipoVariavel[] = {
    u"Data", u"Lógica", u"Numérica", u"Caracter",
};

constexpr QStringView cstTipoOrdenacao[] = {
    u"Crescente", u"Decrescente",
};

constexpr QStringView cstTipoCampo[] = {
    u"Texto", u"Numérico", u"Data", u"Decimal", u"Memo",
};

constexpr QStringView cstStatusRelGerado[] = {
    u"Indefinido", u"Certidão", u"Carnê", u"Etiqueta", u"Fórmula de cálculo",
    u"Cadastro", u"Base de Dados", u"Guia de Quitação",
    u"Guia de Quitação com Parcelas", u"YOTZ - Carnê Imobiliário",
    u"YOTZ - Carnê Mobiliário", u"PONF - Auto de Infração",
    u"PONF - Notificação", u"SELB - Carta de Habitação",
    u"SELB - Alvará de Licença", u"SELB - Obras Privadas",
    u"SELB - Alvará de Pequenas Reformas", u"VASK - Etiqueta",
    u"VASK - Folha de Rosto",
};

// The three "Não utilizado" rows hold places 13 to 15, so that "16;Inicial Retroativo" stays at
// index 16. Removing them would shift the later rows away from the number they carry. Textos()
// returns them like the other rows.
constexpr QStringView cstTipoCarne[] = {
    u"00;Indefinido", u"01;Inicial", u"02;Substitutivo", u"03;Complementar",
    u"04;Vigência Quebrada", u"05;Avulso", u"06;Honorários", u"07;Tramitações",
    u"08;Gare", u"09;Sem Movimento", u"10;Revisão", u"11;GRU",
    u"12;Diferença de Pagamento", u"13;Não utilizado", u"14;Não utilizado",
    u"15;Não utilizado", u"16;Inicial Retroativo", u"17;Substitutivo Retroativo",
    u"18;Complementar Retroativo", u"19;Vigência Quebrada Retroativo",
    u"20;Avulso Retroativo",
};

// ---- Calendar and competence ---------------------------------------------

constexpr QStringView cstMesCompete12[] = {
    u"", u"Janeiro", u"Fevereiro", u"Março", u"Abril", u"Maio", u"Junho",
    u"Julho", u"Agosto", u"Setembro", u"Outubro", u"Novembro", u"Dezembro",
};

// A copy of the twelve-month array with one more row. Month 13 is valid only here; the same code
// in vt_MesCompete12 throws.
constexpr QStringView cstMesCompete13[] = {
    u"", u"Janeiro", u"Fevereiro", u"Março", u"Abril", u"Maio", u"Junho",
    u"Julho", u"Agosto", u"Setembro", u"Outubro", u"Novembro", u"Dezembro",
    u"13º Salário",
};

// Counts from Sunday as 0, while QDate::dayOfWeek() gives 1 for Monday to 7 for Sunday. Its result
// modulo 7 fits this table; a raw 7 would throw.
constexpr QStringView cstDiaSemana[] = {
    u"Domingo", u"Segunda-Feira", u"Terça-Feira", u"Quarta-Feira",
    u"Quinta-Feira", u"Sexta-Feira", u"Sábado",
};

// Row 0 begins with a space and a slash, unlike the others, and Texto returns it untrimmed.
constexpr QStringView cstSituacaoCompete[] = {
    u" / ARQUIVO MORTO", u"Indefinida", u"Ativa", u"Encerrada", u"Bloqueada",
    u"Liberada",
};

// ---- Per-module tables (this program's row only) ---------------------------

constexpr QStringView cstTipoConta[] = {
    u"KOLT;Impostos;Taxas;Auxiliares",
};

// The remittance arrays are read by matching field position. Field 2 here, "Divida Ativa -
// Carnes", pairs with "0" in cstRemessaRegra, KOLT_Carnes in cstRemessaTabela and KOLT_LDivida in
// cstRemessaTabelaAuxiliar. A source added here needs a field at the same position in those three.
constexpr QStringView cstRemessa[] = {
    u"KOLT;Divida Ativa - Cadastro;Divida Ativa - Carnes;Divida Ativa - Parcelas",
};

constexpr QStringView cstRemessaRegra[] = {
    u"KOLT;0;0;0",
};

constexpr QStringView cstRemessaTabela[] = {
    u"KOLT;KOLT_LDivida;KOLT_Carnes;KOLT_Parcelas",
};

constexpr QStringView cstRemessaTabelaAuxiliar[] = {
    u"KOLT;KOLT_LDivida;KOLT_LDivida;KOLT_LDivida",
};

constexpr QStringView cstRemessaModulo[] = {
    u"KOLT;KOLT",
};

constexpr QStringView cstRecebeLancamentoKOLT[] = {
    u"Não Recebe", u"Recebe por Digitação", u"Recebe por Lote",
    u"Recebe por Digitação/Lote",
};

} // namespace

// ---- TTabelaConstante / TTabelaCores ---------------------------------------

QString TTabelaConstante::Texto(int codigo) const
{
    // The lower bound needs its own test because the code is signed: -1 would pass the upper one
    // and read before the array.
    if (codigo < 0 || codigo >= FCount)
        ConstantesForaDaTabela(FNome, codigo, FCount);
    // toString() copies the characters, so the caller owns its text and may change it without
    // touching the table.
    return FTextos[codigo].toString();
}

// Keeps empty and placeholder rows, so a position in the list equals the code. A caller that
// filters the list must keep track of the codes itself.
QStringList TTabelaConstante::Textos() const
{
    QStringList textos;
    textos.reserve(FCount);
    for (int i = 0; i < FCount; ++i)
        textos.append(FTextos[i].toString());
    return textos;
}

unsigned int TTabelaCores::Cor(int codigo) const
{
    if (codigo < 0 || codigo >= FCount)
        ConstantesForaDaTabela(FNome, codigo, FCount);
    return FCores[codigo];
}

QString TextoStatusExecucao(QStringView letra)
{
    // Trimming makes " P " equal to "P" and turns a column of blanks into the empty case below.
    // The result is still a view into the caller's characters, not a copy.
    const QStringView codigo = letra.trimmed();
    if (codigo.isEmpty())
        return QString();
    // The size test stops "NP" from being accepted by its first letter. The search is
    // case-sensitive, so "n" gives -1 and throws as "X" does.
    const qsizetype indice = codigo.size() == 1 ? cstLetrasStatusExecucao.indexOf(codigo.front()) : -1;
    if (indice < 0)
        throw EErroFaixa(QStringLiteral("Situação de ajuizamento \"%1\" fora da tabela vt_Status_Execucao (N, P ou S)")
                             .arg(codigo));
    return vt_Status_Execucao.Texto(static_cast<int>(indice));
}

// Returns the whole row, module code included, so the texts start at field 1 once the caller
// splits it at the semicolons. The first matching row wins.
QString LinhaDoModulo(const TTabelaConstante &tabela, const QString &modulo)
{
    for (int i = 0; i < tabela.Count(); ++i) {
        // Kept in a named variable because the view compared below points into it.
        const QString linha = tabela.Texto(i);
        const qsizetype fimDoModulo = linha.indexOf(u';');
        // Compares the entire first field, case included: "KOL" does not match "KOLT;0;0;0". A row
        // without a semicolon is skipped.
        if (fimDoModulo >= 0 && QStringView(linha).left(fimDoModulo) == modulo)
            return linha;
    }
    return QString();
}

// ---- The tables ------------------------------------------------------------

constinit const TTabelaConstante vt_Status_DividaAtiva(
    u"vt_Status_DividaAtiva", cstStatusDividaAtiva, ConstantesContagem(cstStatusDividaAtiva));
// constinit makes the build fail if a table could not be initialised at compile time. Static
// objects in other source files can therefore use the tables during their own start-up, whatever
// the initialisation order.
constinit const TTabelaConstante vt_Status_DetalhesDivida(
    u"vt_Status_DetalhesDivida", cstStatusDetalhesDivida, ConstantesContagem(cstStatusDetalhesDivida));
constinit const TTabelaConstante vt_Status_Carne(
    u"vt_Status_Carne", cstStatusCarne, ConstantesContagem(cstStatusCarne));
constinit const TTabelaCores vt_Cores_Status_Carnes(
    u"vt_Cores_Status_Carnes", cstCoresStatusCarnes, ConstantesContagem(cstCoresStatusCarnes));
// One row shorter than vt_Status_DividaAtiva: code 7 has an empty text there but throws here.
constinit const TTabelaCores VT_Cores_Status(
    u"VT_Cores_Status", cstCoresStatus, ConstantesContagem(cstCoresStatus));
constinit const TTabelaConstante vt_Status_Parcela(
    u"vt_Status_Parcela", cstStatusParcela, ConstantesContagem(cstStatusParcela));
constinit const TTabelaConstante vt_status11_Parc(
    u"vt_status11_Parc", cstStatus11Parc, ConstantesContagem(cstStatus11Parc));
constinit const TTabelaConstante vt_Status_Processo_Execucao(
    u"vt_Status_Processo_Execucao", cstStatusProcessoExecucao, ConstantesContagem(cstStatusProcessoExecucao));
constinit const TTabelaConstante vt_Status_Execucao(
    u"vt_Status_Execucao", cstStatusExecucao, ConstantesContagem(cstStatusExecucao));
constinit const TTabelaConstante vt_local_ajuzamento(
    u"vt_local_ajuzamento", cstLocalAjuizamento, ConstantesContagem(cstLocalAjuizamento));
constinit const TTabelaConstante vt_Apensamento(
    u"vt_Apensamento", cstApensamento, ConstantesContagem(cstApensamento));
constinit const TTabelaConstante vt_Tipo_Certidao(
    u"vt_Tipo_Certidao", cstTipoCertidao, ConstantesContagem(cstTipoCertidao));
constinit const TTabelaConstante vt_Status_Contab(
    u"vt_Status_Contab", cstStatusContab, ConstantesContagem(cstStatusContab));
constinit const TTabelaConstante vt_Status_Movimento(
    u"vt_Status_Movimento", cstStatusMovimento, ConstantesContagem(cstStatusMovimento));
constinit const TTabelaConstante vtNaturezaConta(
    u"vtNaturezaConta", cstNaturezaConta, ConstantesContagem(cstNaturezaConta));
constinit const TTabelaConstante vt_Tipo_Val_Conta(
    u"vt_Tipo_Val_Conta", cstTipoValConta, ConstantesContagem(cstTipoValConta));
constinit const TTabelaConstante vt_Classifica_Conta_JOX(
    u"vt_Classifica_Conta_JOX", cstClassificaContaJOX, ConstantesContagem(cstClassificaContaJOX));
constinit const TTabelaConstante vt_TpEntidade(
    u"vt_TpEntidade", cstTpEntidade, ConstantesContagem(cstTpEntidade));
constinit const TTabelaConstante vt_Tipo_Variavel(
    u"vt_Tipo_Variavel", cstTipoVariavel, ConstantesContagem(cstTipoVariavel));
constinit const TTabelaConstante vt_Tipo_Ordenacao(
    u"vt_Tipo_Ordenacao", cstTipoOrdenacao, ConstantesContagem(cstTipoOrdenacao));
constinit const TTabelaConstante vt_Tipo_Campo(
    u"vt_Tipo_Campo", cstTipoCampo, ConstantesContagem(cstTipoCampo));
constinit const TTabelaConstante vt_Status_Rel_Gerado(
    u"vt_Status_Rel_Gerado", cstStatusRelGerado, ConstantesContagem(cstStatusRelGerado));

constinit const TTabelaConstante vt_Tipo_Carne(
    u"vt_Tipo_Carne", cstTipoCarne, ConstantesContagem(cstTipoCarne));

constinit const TTabelaConstante vt_MesCompete12(
    u"vt_MesCompete12", cstMesCompete12, ConstantesContagem(cstMesCompete12));
constinit const TTabelaConstante vt_MesCompete13(
    u"vt_MesCompete13", cstMesCompete13, ConstantesContagem(cstMesCompete13));
constinit const TTabelaConstante vt_DiaSemana(
    u"vt_DiaSemana", cstDiaSemana, ConstantesContagem(cstDiaSemana));
constinit const TTabelaConstante vt_SituacaoCompete(
    u"vt_SituacaoCompete", cstSituacaoCompete, ConstantesContagem(cstSituacaoCompete));

// Field 0 is the module code, so kind 0 is "Impostos" at field 1 and kind 2 is "Auxiliares" at
// field 3.
constinit const TTabelaConstante vt_TipoConta(
    u"vt_TipoConta", cstTipoConta, ConstantesContagem(cstTipoConta));
constinit const TTabelaConstante vt_Remessa(
    u"vt_Remessa", cstRemessa, ConstantesContagem(cstRemessa));
constinit const TTabelaConstante vt_Remessa_Regra(
    u"vt_Remessa_Regra", cstRemessaRegra, ConstantesContagem(cstRemessaRegra));
constinit const TTabelaConstante vt_Remessa_Tabela(
    u"vt_Remessa_Tabela", cstRemessaTabela, ConstantesContagem(cstRemessaTabela));
constinit const TTabelaConstante vt_Remessa_Tabela_Auxiliar(
    u"vt_Remessa_Tabela_Auxiliar", cstRemessaTabelaAuxiliar, ConstantesContagem(cstRemessaTabelaAuxiliar));
constinit const TTabelaConstante vt_Remessa_Modulo(
    u"vt_Remessa_Modulo", cstRemessaModulo, ConstantesContagem(cstRemessaModulo));

// Unlike the per-module tables above, this one is indexed by code: its rows have no module field,
// and LinhaDoModulo would find nothing in it.
constinit const TTabelaConstante vt_Recebe_Lancamento_KOLT(
    u"vt_Recebe_Lancamento_KOLT", cstRecebeLancamentoKOLT, ConstantesContagem(cstRecebeLancamentoKOLT));
