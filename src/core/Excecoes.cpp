/*
 * Builds the program's errors and recognises a lost connection by type and kind.
 */
#include "Excecoes.h"

EKoltErro::EKoltErro(QString mensagem)
    : FMensagem(std::move(mensagem))
    , FUtf8(FMensagem.toUtf8())
{
}

// The UTF-8 copy is a member, so the pointer stays valid as long as the exception does.
const char *EKoltErro::what() const noexcept
{
    return FUtf8.constData();
}

EBancoDados::EBancoDados(TTipo tipo, QString mensagem, QString sql, QString textoServidor)
    : EKoltErro(std::move(mensagem))
    , FTipo(tipo)
    , FSQL(std::move(sql))
    , FTextoServidor(std::move(textoServidor))
{
}

bool ConexaoPerdida(const std::exception &erro)
{
    const auto *banco = dynamic_cast<const EBancoDados *>(&erro);
    return banco != nullptr && banco->Tipo() == EBancoDados::TTipo::ConexaoPerdida;
}
