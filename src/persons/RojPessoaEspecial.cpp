/*
 * Handles a special person, whose code is a column of the person row itself, so there is no detail
 * row to load or compare. The constructor takes the code from the row the base class read, and
 * validation asks for a code not yet used by another person. The save then chains the base check,
 * the base save, the code and its memory row, each step running only while the answer is still
 * empty.
 */
#include "RojPessoaEspecial.h"

#include "PessoasComum.h"

TRojPessoaEspecial::TRojPessoaEspecial(int idPessoa)
    : TRojPessoa(idPessoa)
{
    // The code was read with the person row.
    FCDEspecial = oldCdEspecial = PessoasTexto(dmRojPessoa().getValueFieldPessoa(QStringLiteral("CD_ESPECIAL")));
    SetIDTPEntidade(3);
    FEdicao = !isPessoaMigracao() && getIDPessoa() > 0;
}

QStringList TRojPessoaEspecial::ItensValidacao() const
{
    QStringList itens = TRojPessoa::ItensValidacao();
    if (FCDEspecial.isEmpty()) {
        itens << QStringLiteral("Código Especial não preenchido");
    } else {
        const QString duplicado = FdmRojPessoaEspecial.CdEspecialExiste(getIDPessoa(), FCDEspecial);
        if (!duplicado.isEmpty())
            itens << QStringLiteral("Código Especial já cadastrado para a pessoa: \r") + duplicado;
    }
    return itens;
}

QString TRojPessoaEspecial::SaveTransaction(bool)
{
    return ExecutarUnidade([this] {
        QString resposta = ConferirGuardado();
        if (resposta.isEmpty())
            resposta = SalvarPessoa();
        // Follows SalvarPessoa because the code belongs to the person row, found by its id.
        if (resposta.isEmpty())
            resposta = FdmRojPessoaEspecial.InsUpdPessoaEspecial(getIDPessoa(), FCDEspecial, FEdicao);
        // A new person has no earlier code, so nothing goes to the memory.
        if (resposta.isEmpty() && (FEdicao || isPessoaMigracao()) && FCDEspecial != oldCdEspecial)
            resposta = insMemoria(getIDPessoa(), QStringLiteral("Código Especial"), FCDEspecial, oldCdEspecial);
        return resposta;
    });
}
