// A seven-tap blur along "_SeparableStep".xy (texture coordinates), weights 1 6 15 20 15 6 1
// over 64.
Shader "Hidden/ImageEffects/SeparableBlur" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _SeparableStep;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 s = _SeparableStep.xy;
  highp vec2 uv = xlv_TEXCOORD0;
  lowp vec4 c = texture2D (_MainTex, uv) * 20.0;
  c += (texture2D (_MainTex, uv + s) + texture2D (_MainTex, uv - s)) * 15.0;
  c += (texture2D (_MainTex, uv + 2.0 * s) + texture2D (_MainTex, uv - 2.0 * s)) * 6.0;
  c += texture2D (_MainTex, uv + 3.0 * s) + texture2D (_MainTex, uv - 3.0 * s);
  gl_FragColor = c / 64.0;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _SeparableStep;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 s = _SeparableStep.xy;
  highp vec2 uv = xlv_TEXCOORD0;
  lowp vec4 c = texture (_MainTex, uv) * 20.0;
  c += (texture (_MainTex, uv + s) + texture (_MainTex, uv - s)) * 15.0;
  c += (texture (_MainTex, uv + 2.0 * s) + texture (_MainTex, uv - 2.0 * s)) * 6.0;
  c += texture (_MainTex, uv + 3.0 * s) + texture (_MainTex, uv - 3.0 * s);
  _glesFragColor = c / 64.0;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
